#pragma once
// The one cloud saved game: sync (read and check), save, and the two ways of
// settling a disagreement. Every result comes through the callback, possibly
// on another thread; a second operation while one runs is answered Busy.
#include <functional>
#include <optional>
#include <string>

#include "game/cloud/OperationResult.h"
#include "game/cloud/Snapshot.h"
#include "game/cloud/SnapshotList.h"

namespace game {

class ISavedGamesClient {
public:
    // A null list (nullopt) when nothing could be read.
    using SyncCallback = std::function<void(OperationResult, std::optional<SnapshotList>)>;
    using SaveCallback = std::function<void(OperationResult)>;
    using ResolveCallback = std::function<void(OperationResult, SnapshotPtr)>;
    virtual ~ISavedGamesClient() = default;

    virtual void Init(const std::string& installationId, const std::string& remoteFileName) = 0;
    virtual void Sync(const Snapshot& current, SyncCallback callback) = 0;
    virtual void Save(const Snapshot& snapshot, SaveCallback callback) = 0;
    virtual void ResolveMismatch(const Snapshot& selected, const Snapshot& rejected, ResolveCallback callback) = 0;
    virtual void ResolveConflict(const Snapshot& selected, const SnapshotList& rejected, ResolveCallback callback) = 0;
};

}  // namespace game
