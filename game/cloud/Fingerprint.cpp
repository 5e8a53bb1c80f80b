#include "game/cloud/Fingerprint.h"

#include "game/cloud/LineageDocuments.h"
#include "game/cloud/SavedState.h"
#include "game/persistence/Serializer.h"

namespace game {

std::string Fingerprint::Serialize() const {
    lineage::FingerprintDocument doc;
    doc.InstallationId = InstallationId;
    doc.GameDataHash = GameDataHash;
    if (Parents) doc.Parents = Parents->Entries();
    return Crypto::ToBase64(Serializer::Serialize(doc, true));
}

std::string Fingerprint::Create(const SavedState& state) {
    Fingerprint f;
    f.InstallationId = state.InstallationId;
    f.GameDataHash = Crypto::HashData(state.GameData ? &*state.GameData : nullptr);
    f.Parents = state.Parents;
    return f.Serialize();
}

std::optional<Fingerprint> Fingerprint::Deserialize(const std::optional<std::string>& fingerprint) {
    if (!fingerprint || fingerprint->empty()) return std::nullopt;
    try {
        const Bytes cipher = Crypto::FromBase64(*fingerprint);
        auto doc = Serializer::Deserialize<lineage::FingerprintDocument>(cipher, true);
        if (!doc) return std::nullopt;
        Fingerprint f;
        f.InstallationId = std::move(doc->InstallationId);
        f.GameDataHash = std::move(doc->GameDataHash);
        if (doc->Parents) f.Parents = ParentCollection(std::move(*doc->Parents));
        return f;
    } catch (const std::exception&) {
        return std::nullopt;
    }
}

}  // namespace game
