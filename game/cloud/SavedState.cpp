/*
 * Converts the bytes of the cloud slot to an envelope and back, and decides by lineage how the
 * local data stands to what the slot holds. Create and Serialize go through SavedStateDocument,
 * which fixes the stored form. CheckForSync and CheckForSave then compare the envelope's writer
 * and payload hash with the local data and its fingerprint, and both fall back on
 * SlotIsLastAgreed. No state is kept between calls.
 */
#include "game/cloud/SavedState.h"

#include "game/cloud/Fingerprint.h"
#include "game/cloud/LineageDocuments.h"
#include "game/cloud/SavedStateErrors.h"
#include "game/cloud/Snapshot.h"
#include "game/persistence/Serializer.h"

namespace game {
namespace {

std::optional<std::string> HashOf(const std::optional<Bytes>& data) {
    return Crypto::HashData(data ? &*data : nullptr);
}

}  // namespace

SavedState SavedState::Create(const Bytes* fetchedData) {
    if (fetchedData == nullptr || fetchedData->empty()) throw EmptyDataException();
    std::optional<lineage::SavedStateDocument> doc;
    try {
        doc = Serializer::Deserialize<lineage::SavedStateDocument>(*fetchedData, true);
    } catch (const std::exception& e) {
        throw CorruptedDataException(e.what());
    }
    // Bytes that parse to nil hold no envelope, so they count as corrupted; the lines below rely
    // on doc being set.
    if (!doc) throw CorruptedDataException("The saved state is nil");
    SavedState state;
    state.InstallationId = std::move(doc->InstallationId);
    state.SavedLocallyAt = doc->SavedLocallyAt;
    // Absent parents stay nullopt, which CheckForSync tests before it searches the lineage.
    if (doc->Parents) state.Parents = ParentCollection(std::move(*doc->Parents));
    state.GameData = std::move(doc->GameData);
    return state;
}

Bytes SavedState::Serialize(const std::optional<std::string>& installationId, const std::optional<Bytes>& gameData,
                            ParentCollection* parents) {
    return Serialize(installationId, gameData, parents, DateTime::Now());
}

Bytes SavedState::Serialize(const std::optional<std::string>& installationId, const std::optional<Bytes>& gameData,
                            ParentCollection* parents, const DateTime& savedLocallyAt) {
    // Has to run before the entries are copied below, or the writer's own entries would be stored.
    // The caller's collection stays trimmed after the call.
    if (parents != nullptr) parents->RemoveAll(installationId);
    lineage::SavedStateDocument doc;
    doc.InstallationId = installationId;
    doc.SavedLocallyAt = savedLocallyAt;
    if (parents != nullptr) doc.Parents = parents->Entries();
    doc.GameData = gameData;
    return game::Serializer::Serialize(doc, true);
}

bool SavedState::SlotIsLastAgreed(const SavedState& fetchedState, const Snapshot& current) {
    const auto fingerprint = Fingerprint::DeserializeWithoutParents(current.Fingerprint);
    return fingerprint && fingerprint->InstallationId == fetchedState.InstallationId &&
           fingerprint->GameDataHash == HashOf(fetchedState.GameData);
}

OperationResult SavedState::CheckForSync(const SavedState* fetchedState,
                                         const std::optional<std::string>& localInstallationId,
                                         const Snapshot& current) {
    if (fetchedState == nullptr || fetchedState->InstallationId == localInstallationId) return OperationResult::Success();
    const std::optional<std::string> h = HashOf(current.Data);
    // The effective id: the cloud writer whose state the local data still is, else ourselves.
    std::optional<std::string> effective = localInstallationId;
    // Example: B took state h1 from A, so its fingerprint names A and h1. While B's data still
    // hashes to h1 the effective id is A; once it has changed to h3 the id is B.
    if (auto fingerprint = Fingerprint::DeserializeWithoutParents(current.Fingerprint); fingerprint && fingerprint->GameDataHash == h) {
        effective = fingerprint->InstallationId;
    }
    // With effective id A and local h1, a slot from A with h1 gives Success and one from A with h2
    // gives Outdated. A slot from C whose parents list A and h1 is Outdated too, since it descends
    // from the local state.
    if (fetchedState->InstallationId == effective) {
        return HashOf(fetchedState->GameData) == h ? OperationResult::Success() : OperationResult::Outdated();
    }
    if (fetchedState->Parents && fetchedState->Parents->Contains(effective, h)) return OperationResult::Outdated();
    // The slot still holds exactly the state the local data last agreed with:
    // only this computer moved on (offline, say). That is a plain save, which
    // follows the sync (a sync never writes), not a choice for the player.
    if (SlotIsLastAgreed(*fetchedState, current)) return OperationResult::Success();
    return OperationResult::Mismatch();
}

OperationResult SavedState::CheckForSave(const SavedState* fetchedState,
                                         const std::optional<std::string>& localInstallationId,
                                         const Snapshot& current) {
    // There is no Outdated here: a slot from another writer that differs from the fingerprint is a
    // Mismatch, even where CheckForSync would answer Outdated.
    if (fetchedState == nullptr || fetchedState->InstallationId == localInstallationId) return OperationResult::Success();
    return SlotIsLastAgreed(*fetchedState, current) ? OperationResult::Success() : OperationResult::Mismatch();
}

}  // namespace game
