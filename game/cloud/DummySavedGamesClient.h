#pragma once
// A saved game kept in memory, with no lineage checks: for builds without a
// games service. Answers at once, on the caller's thread.
#include <mutex>
#include <optional>

#include "game/cloud/ISavedGamesClient.h"

namespace game {

class GameServices;

class DummySavedGamesClient : public ISavedGamesClient {
public:
    // A version holding a payload (Saved), or none (New).
    class DummySnapshot : public Snapshot {
    public:
        explicit DummySnapshot(std::optional<Bytes> data);
    };

    explicit DummySavedGamesClient(GameServices& registry) : gameServices(registry) {}

    void Init(const std::string&, const std::string&) override { initialized = true; }
    void Sync(const Snapshot& current, SyncCallback callback) override;
    void Save(const Snapshot& snapshot, SaveCallback callback) override;
    void ResolveMismatch(const Snapshot& selected, const Snapshot& rejected, ResolveCallback callback) override;
    void ResolveConflict(const Snapshot& selected, const SnapshotList& rejected, ResolveCallback callback) override;

private:
    [[nodiscard]] bool SignedIn() const;

    GameServices& gameServices;
    bool initialized = false;
    std::mutex mutex;
    std::optional<Bytes> latestData;
};

}  // namespace game
