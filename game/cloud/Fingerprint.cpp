/*
 * Converts fingerprints between their fields and their text form. Create gathers the fields from a
 * SavedState and serializes them; the two readers share Read, which turns missing or undecodable
 * text into null, so callers need not handle exceptions.
 */
#include "game/cloud/Fingerprint.h"

#include "game/cloud/LineageDocuments.h"
#include "game/cloud/SavedState.h"
#include "game/persistence/Serializer.h"

namespace game {

std::string Fingerprint::Serialize() const {
    lineage::FingerprintDocument doc;
    doc.InstallationId = InstallationId;
    doc.GameDataHash = GameDataHash;
    // An absent lineage stays absent in the document instead of becoming an empty list, and
    // Deserialize keeps the same distinction.
    if (Parents) doc.Parents = Parents->Entries();
    return Crypto::ToBase64(Serializer::Serialize(doc, true));
}

std::string Fingerprint::Create(const SavedState& state) {
    Fingerprint f;
    f.InstallationId = state.InstallationId;
    // A state without a payload is hashed as a null pointer, so GameDataHash is assigned in that
    // case too.
    f.GameDataHash = Crypto::HashData(state.GameData ? &*state.GameData : nullptr);
    f.Parents = state.Parents;
    return f.Serialize();
}

namespace {

template <typename Document>
std::optional<Document> Read(const std::optional<std::string>& fingerprint) {
    if (!fingerprint || fingerprint->empty()) return std::nullopt;
    try {
        return Serializer::Deserialize<Document>(Crypto::FromBase64(*fingerprint), true);
    } catch (const std::exception&) {
        return std::nullopt;
    }
}

}  // namespace

std::optional<Fingerprint> Fingerprint::Deserialize(const std::optional<std::string>& fingerprint) {
    auto doc = Read<lineage::FingerprintDocument>(fingerprint);
    if (!doc) return std::nullopt;
    Fingerprint f;
    f.InstallationId = std::move(doc->InstallationId);
    f.GameDataHash = std::move(doc->GameDataHash);
    if (doc->Parents) f.Parents = ParentCollection(std::move(*doc->Parents));
    return f;
}

// Null Parents in this result mean that the lineage was not read, not that there is none.
// Serializing the result would therefore write a text that has lost its lineage.
std::optional<Fingerprint> Fingerprint::DeserializeWithoutParents(const std::optional<std::string>& fingerprint) {
    auto doc = Read<lineage::FingerprintHeadDocument>(fingerprint);
    if (!doc) return std::nullopt;
    Fingerprint f;
    f.InstallationId = std::move(doc->InstallationId);
    f.GameDataHash = std::move(doc->GameDataHash);
    return f;
}

}  // namespace game
