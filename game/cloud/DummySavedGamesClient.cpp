/*
 * Keeps a single payload in latestData and serves it as the cloud's only version. Save and
 * ResolveMismatch overwrite it, Sync hands out a copy, and these three first require Init and a
 * signed-in player, which is asked of the auth client through GameServices. The mutex guards
 * latestData alone and is released before a callback runs, so a callback may call Save or Sync
 * again without locking it twice.
 */
#include "game/cloud/DummySavedGamesClient.h"

#include "game/cloud/GameServices.h"

namespace game {

DummySavedGamesClient::DummySnapshot::DummySnapshot(std::optional<Bytes> data) {
    Status = data ? DataStatus::Saved : DataStatus::New;
    Data = std::move(data);
}

bool DummySavedGamesClient::SignedIn() const { return gameServices.Auth().SignedIn(); }

void DummySavedGamesClient::Sync(const Snapshot&, SyncCallback callback) {
    if (!callback) return;
    if (!initialized) return callback(OperationResult::NotInitialized(), std::nullopt);
    if (!SignedIn()) return callback(OperationResult::NotSignedIn(), std::nullopt);
    std::optional<Bytes> data;
    {
        std::lock_guard lock(mutex);
        data = latestData;
    }
    // Success yields exactly one snapshot, with status New while nothing has been saved.
    callback(OperationResult::Success(), SnapshotList{std::make_shared<DummySnapshot>(std::move(data))});
}

void DummySavedGamesClient::Save(const Snapshot& snapshot, SaveCallback callback) {
    OperationResult result = OperationResult::NotSignedIn();
    if (!initialized) {
        result = OperationResult::NotInitialized();
    } else if (SignedIn()) {
        std::lock_guard lock(mutex);
        latestData = snapshot.Data;
        result = OperationResult::Success();
    }
    if (callback) callback(std::move(result));
}

void DummySavedGamesClient::ResolveMismatch(const Snapshot& selected, const Snapshot&, ResolveCallback callback) {
    if (!initialized) {
        if (callback) callback(OperationResult::NotInitialized(), nullptr);
        return;
    }
    if (!SignedIn()) {
        if (callback) callback(OperationResult::NotSignedIn(), nullptr);
        return;
    }
    {
        std::lock_guard lock(mutex);
        // The selected version simply replaces the stored one; if it has no payload, the store
        // becomes empty and the next Sync reports New.
        latestData = selected.Data;
    }
    if (callback) callback(OperationResult::Success(), std::make_shared<DummySnapshot>(selected.Data));
}

void DummySavedGamesClient::ResolveConflict(const Snapshot&, const SnapshotList&, ResolveCallback callback) {
    // Sync returns one version at a time, so there are no rival versions to settle; the store is
    // left untouched.
    if (callback) callback(OperationResult::NotAvailable(), nullptr);
}

}  // namespace game
