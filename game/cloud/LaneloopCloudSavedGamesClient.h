#pragma once
// The cloud saved game on Laneloop Cloud, our games service: opens the slot by
// name, reads the envelope and runs the lineage checks before anything is
// written. One operation at a time (others are answered Busy); callbacks come
// on the service's thread.
#include <atomic>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <span>
#include <string>

#include "game/cloud/FetchedSnapshot.h"
#include "game/cloud/ISavedGamesClient.h"
#include "platform/gamesservice/SavedGameTypes.h"

namespace platform {
class GamesService;
}

namespace game {

class GameServices;

class LaneloopCloudSavedGamesClient : public ISavedGamesClient {
public:
    LaneloopCloudSavedGamesClient(GameServices& registry, std::shared_ptr<platform::GamesService> gamesService);
    // Waits a bounded time for the operation in flight.
    ~LaneloopCloudSavedGamesClient() override;

    void Init(const std::string& installationId, const std::string& remoteFileName) override;
    void Sync(const Snapshot& current, SyncCallback callback) override;
    void Save(const Snapshot& snapshot, SaveCallback callback) override;
    void ResolveMismatch(const Snapshot& selected, const Snapshot& rejected, ResolveCallback callback) override;
    void ResolveConflict(const Snapshot& selected, const SnapshotList& rejected, ResolveCallback callback) override;

    // Keep-last-known-good for the slot's versions: a version is good when it is
    // an envelope, and its age is when it was built (nullopt: not an envelope).
    [[nodiscard]] static std::optional<platform::SavedAt> EnvelopeDate(std::span<const std::uint8_t> bytes);

    // The fingerprint of the cloud version the last sync found to be a mismatch (tools, tests).
    [[nodiscard]] std::optional<std::string> MismatchingFingerprint() const;

private:
    using Fetched = std::shared_ptr<FetchedSnapshot>;
    using ReadDone = std::function<void(OperationResult, Fetched, std::optional<platform::SavedGame>)>;
    using WriteDone = std::function<void(OperationResult, std::optional<Bytes>)>;

    // NotInitialized, NotSignedIn or Busy; nullopt when the operation may start (it is then in flight).
    std::optional<OperationResult> Guard();
    void OpenAndRead(ReadDone done);
    void Write(platform::SavedGame game, const std::optional<Bytes>& data, ParentCollection parents, WriteDone done);

    GameServices& gameServices;
    std::shared_ptr<platform::GamesService> service;
    bool initialized = false;
    std::string installationId;
    std::string remoteFileName;
    mutable std::mutex mutex;
    std::optional<std::string> mismatchingFingerprint;
    std::atomic<bool> ongoingGameOperation{false};
};

}  // namespace game
