#pragma once
// A version read from the cloud slot: the envelope when the bytes were one,
// and a fingerprint that describes that version itself.
#include <optional>

#include "game/cloud/SavedState.h"
#include "game/cloud/Snapshot.h"

namespace game {

class FetchedSnapshot : public Snapshot {
public:
    // No bytes: status New. Bytes that are not an envelope: Corrupted.
    explicit FetchedSnapshot(const Bytes* fetchedData);
    explicit FetchedSnapshot(const Bytes& fetchedData) : FetchedSnapshot(&fetchedData) {}

    std::optional<SavedState> State;
};

}  // namespace game
