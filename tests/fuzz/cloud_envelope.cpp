// The cloud save envelope as read from the slot. First byte 0: the rest is the
// slot's bytes as found; otherwise the rest is XML text, encrypted first so
// that the fuzzer reaches the reader. An envelope that reads must write back
// to itself (less the writer's own lineage entries, which writing drops), give
// a fingerprint that reads back to the same writer, hash and lineage, and go
// through both lineage checks; anything else must be refused as empty or
// corrupted, never with another error.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <span>

#include "FuzzKey.h"
#include "FuzzSandbox.h"
#include "game/cloud/FetchedSnapshot.h"
#include "game/cloud/Fingerprint.h"
#include "game/cloud/SavedState.h"
#include "game/cloud/SavedStateErrors.h"
#include "game/cloud/Snapshot.h"
#include "game/persistence/Crypto.h"

namespace {

using fuzzing::Require;

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    fuzzing::UseFuzzKey();
    auto& sandbox = fuzzing::Sandbox::Get();
    if (size == 0) return 0;
    const std::span<const std::uint8_t> rest(data + 1, size - 1);
    const game::Bytes slot = data[0] == 0 ? game::Bytes(rest.begin(), rest.end()) : game::Crypto::Encrypt(rest);

    std::optional<game::SavedState> state;
    try {
        state = game::SavedState::Create(slot);
    } catch (const game::EmptyDataException&) {
        Require(slot.empty(), "bytes refused as empty");
    } catch (const game::CorruptedDataException&) {
    }
    const game::FetchedSnapshot fetched(slot);
    Require(fetched.State.has_value() == state.has_value(), "the snapshot and the envelope disagree");
    if (!state) {
        Require(!fetched.Data && !fetched.Fingerprint, "a refused envelope left data behind");
        return 0;
    }
    Require(fetched.Status == game::Snapshot::DataStatus::Saved, "status of a read envelope");

    // Writing it again gives the same envelope, less the writer's own entries.
    std::optional<game::ParentCollection> parents = state->Parents;
    const game::Bytes again =
        game::SavedState::Serialize(state->InstallationId, state->GameData, parents ? &*parents : nullptr,
                                    state->SavedLocallyAt);
    const game::SavedState back = game::SavedState::Create(again);
    Require(back.InstallationId == state->InstallationId, "writer after writing");
    Require(back.SavedLocallyAt == state->SavedLocallyAt, "date after writing");
    Require(back.GameData == state->GameData, "payload after writing");
    Require(back.Parents == parents, "lineage after writing");
    if (back.Parents) {
        for (const auto& p : *back.Parents) Require(p.InstallationId != state->InstallationId, "the writer in its lineage");
    }
    Require(game::SavedState::Serialize(back.InstallationId, back.GameData, parents ? &*parents : nullptr,
                                        back.SavedLocallyAt) == again,
            "writing is not deterministic");

    // Its fingerprint reads back to it.
    const auto fingerprint = game::Fingerprint::Deserialize(fetched.Fingerprint);
    Require(fingerprint.has_value(), "the fingerprint of a read envelope does not read");
    Require(fingerprint->InstallationId == state->InstallationId, "fingerprint writer");
    Require(fingerprint->GameDataHash == game::Crypto::HashData(state->GameData ? &*state->GameData : nullptr),
            "fingerprint hash");
    Require(!fingerprint->GameDataHash || fingerprint->GameDataHash->size() == 28, "hash length");
    Require(fingerprint->Parents == state->Parents, "fingerprint lineage");

    // The checks run on whatever was read, against a local state that agrees and one that does not.
    const game::Snapshot agreeing(state->GameData, fetched.Fingerprint);
    const game::Snapshot other(game::Bytes{1, 2, 3}, std::nullopt);
    for (const auto* local : {&agreeing, &other}) {
        (void)game::SavedState::CheckForSync(&*state, std::string("LocalInst1"), *local);
        (void)game::SavedState::CheckForSave(&*state, std::string("LocalInst1"), *local);
    }
    Require(game::SavedState::CheckForSave(&*state, std::string("LocalInst1"), agreeing).Code ==
                game::OperationResult::ResultCode::Success,
            "a local state that agrees with the slot may not save over it");
    (void)game::ParentCollection::Generate(agreeing, fetched);
    sandbox.Check();
    return 0;
}
