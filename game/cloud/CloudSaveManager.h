#pragma once
// The one place that decides when to sign in to the games service, when to
// pull and push the player's progress, and what to do when the cloud and the
// local data disagree. Lineage decisions are the saved-games client's.
//
// Main thread only: every client callback is moved onto the main thread
// through the game manager's action queue before it touches anything here.
// One pending callback per kind of operation; a newer call replaces it, and
// each is cleared before it is called (a callback may start a new operation).
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Object.h"
#include "game/cloud/Auth.h"
#include "game/cloud/CloudFailure.h"
#include "game/cloud/CloudSaveData.h"
#include "game/cloud/OperationResult.h"
#include "game/cloud/Snapshot.h"
#include "game/cloud/SnapshotList.h"
#include "game/core/SingleInstance.h"
#include "game/manager/CloudSaveRequests.h"
#include "game/persistence/DateTime.h"
#include "game/ui/Message.h"

namespace engine {
class GameObject;
}

namespace game {

class GameServices;
class Popup;
struct AuthEventArgs;

class GameManager;
class MessagesManager;

class CloudSaveManager : public engine::Component,
                         public SingleInstance<CloudSaveManager>,
                         public ICloudSaveRequests {
public:
    enum class SyncStatus { Default = 0, Resolution = 1, FatalError = 2 };
    enum class ResolutionOperation { Mismatch = 0, Conflict = 1 };
    // What callers of the manager are told.
    enum class OperationResult { Nothing = 0, Success = 1, Warning = 2, Error = 3 };
    using Callback = std::function<void(OperationResult)>;

    static constexpr std::int64_t AutoSyncDelayMillis = 1200;
    static constexpr std::int64_t AutoSyncMinIntervalMillis = 5000;
    static constexpr std::int32_t SaveFailingThreshold = 5;
    // An unreachable cloud is tried again after this, doubling up to the maximum.
    static constexpr std::int64_t RetryFirstDelayMillis = 5000;
    static constexpr std::int64_t RetryMaxDelayMillis = 5 * 60 * 1000;
    static constexpr const char* RemoteFileName = "savedgame";

    // Raised on the main thread when the status, the sign-in or the versions waiting changed.
    static engine::EventSink<>& OnStatusChanged() { return onStatusChanged; }

    void Awake() override;
    void Update() override;
    void OnDestroy() override;
    void OnApplicationPause(bool paused) override;

    // Start-up, once (the game manager's service start).
    void Initialize();
    void SignIn(bool silent, Callback callback);
    void SignOut(Callback callback);
    void Sync(Callback callback);
    void Save(Callback callback);
    // 0: this device's version; i >= 1: the i-th version fetched from the cloud.
    void Resolve(std::int32_t index, Callback callback);

    [[nodiscard]] bool IsActive() const;
    [[nodiscard]] bool HasConflicts() const { return syncStatus == SyncStatus::Resolution; }
    [[nodiscard]] bool IsSaveFailing() const { return unexpectedSavingErrors >= SaveFailingThreshold; }
    [[nodiscard]] bool IsPlayerLoggedIn() const;
    [[nodiscard]] std::optional<std::string> PlayerName() const;
    // The games service's name for the player: "Cloud folder" or "WebDAV".
    [[nodiscard]] std::string PlatformName() const;
    [[nodiscard]] std::optional<DateTime> LastDataSync() const { return lastDataSync; }
    [[nodiscard]] SyncStatus Status() const { return syncStatus; }
    [[nodiscard]] ResolutionOperation Operation() const { return resolutionOperation; }
    [[nodiscard]] bool Resolving() const { return ongoingResolveOperation; }
    // A save was handed to the games service and has not answered yet.
    [[nodiscard]] bool SaveUnderWay() const override { return savesUnderWay > 0; }
    [[nodiscard]] std::int32_t UnexpectedSavingErrors() const { return unexpectedSavingErrors; }
    // Why the last sign-in, sync, save or resolution failed (None after a success).
    [[nodiscard]] CloudFailure LastFailure() const { return lastFailure; }

    struct Version {
        std::optional<CloudSaveData> Data;      // null: it could not be read
        std::optional<DateTime> SavedLocallyAt;  // none for this device's version
    };
    // This device's version first, then each cloud version; null unless a choice is waiting with versions loaded.
    [[nodiscard]] std::optional<std::vector<Version>> GetConflicts() const;

    // Shows the loading wait, syncs, and opens `conflictsPopup` when versions are waiting.
    void LoadAndResolveConflicts(Popup* conflictsPopup, engine::GameObject* popupFrom);

    [[nodiscard]] CloudSaveData CurrentData() const;
    [[nodiscard]] Snapshot CreateSnapshot() const;

    enum class UpdateOutcome { Merged, Undecodable, LocalChanged };
    // Merges a cloud version into the local state, unless its bytes are no
    // payload or the local data moved since the last sync started.
    UpdateOutcome UpdateData(const Snapshot& snapshot);
    // Stores a fingerprint in the game state and saves it in the background.
    static void UpdateFingerprint(std::optional<std::string> fingerprint);

    [[nodiscard]] bool SyncOnResume() const { return syncOnResume; }
    void SetSyncOnResume(bool value) { syncOnResume = value; }
    // The game manager a merge refreshes and a mismatch asks whether this is
    // a new installation; none: no refresh, and not a new one.
    void SetGameManager(GameManager* gm);
    // Where the versions' loading wait and its outcome are shown; none: nothing shown.
    void SetMessages(MessagesManager* m);

    // What the floors below ask for.
    void StartCloudSave() override { Initialize(); }
    void RequestCloudSave() override { Save(nullptr); }
    void EnableSyncOnResume() override { SetSyncOnResume(true); }

    // The texts of the conflict-loading flow.
    void SetMessages(Message loading, Message noConflicts, Message loadingFailed);

    // Tests: the clients to use instead of GameServices::Instance().
    void SetGameServicesForTests(GameServices* services) { servicesForTests = services; }
    [[nodiscard]] std::optional<std::int64_t> AutoSyncAtForTests() const { return autoSyncAt; }
    // When the unreachable cloud is tried again (boot clock, ms), if it is to be.
    [[nodiscard]] std::optional<std::int64_t> RetryAtForTests() const { return retryAt; }

private:
    GameServices& Services() const;
    [[nodiscard]] engine::Ref<CloudSaveManager> Self() { return engine::Ref<CloudSaveManager>(this); }
    // Moves a client's answer onto the main thread; dropped when the manager is gone.
    static void OnMainThread(engine::Ref<CloudSaveManager> self, std::function<void(CloudSaveManager&)> action);
    void Finish(SyncStatus statusOnEntry, Callback& slot, OperationResult result);
    void RaiseStatusChanged();

    void OnSync(::game::OperationResult result, std::optional<SnapshotList> snapshots);
    void OnSave(::game::OperationResult result);
    void OnResolveMismatch(::game::OperationResult result, SnapshotPtr snapshot);
    void OnResolveConflict(::game::OperationResult result, SnapshotPtr snapshot);
    void OnSignIn(Auth::ResultCode code);
    void OnSignOut(Auth::ResultCode code);
    void OnAuthChanged(const std::optional<std::string>& playerId);
    // Takes the cloud version on the sync's behalf; false when the merge did not happen.
    OperationResult TakeCloudVersion(const SnapshotPtr& cloud, const char* logLine);
    // What failed for want of a connection is tried again with back-off while the game runs.
    enum class Retry { SignIn, Sync, Save };
    void RetryLater(Retry what);
    void RetryDue();
    void ConnectionWorked();
    // After a sync found nothing to take: uploads what only this computer has (an offline race, a purchase).
    void SaveIfCloudBehind(const SnapshotPtr& fetched);

    static inline engine::Event<> onStatusChanged;

    Message loadingMessage{"cloud.loading"};
    Message noConflictsMessage{"cloud.noConflicts"};
    Message loadingConflictsFailedMessage{"cloud.loadingFailed"};

    Callback signInCallback, signOutCallback, syncCallback, saveCallback, resolveCallback;
    SyncStatus syncStatus = SyncStatus::Default;
    ResolutionOperation resolutionOperation = ResolutionOperation::Mismatch;
    std::optional<Snapshot> lastSyncLocalSnapshot;
    std::optional<SnapshotList> fetchedSnapshots;
    bool ongoingSyncOperation = false;
    bool ongoingResolveOperation = false;
    bool authChangedCalled = false;
    std::int32_t cancelledMerges = 0;  // merges in a row given up because the local data moved
    std::optional<DateTime> lastDataSync;
    std::optional<std::int64_t> lastPauseTime;  // boot clock, ms
    std::optional<std::int64_t> autoSyncAt;     // boot clock, ms
    std::int32_t unexpectedSavingErrors = 0;
    std::int32_t savesUnderWay = 0;
    CloudFailure lastFailure = CloudFailure::None;
    bool readOnlyShare = false;  // the store takes no saves: stays FatalError across syncs
    std::optional<std::int64_t> retryAt;  // boot clock, ms
    std::int64_t retryDelay = RetryFirstDelayMillis;
    bool retrySignIn = false, retrySync = false, retrySave = false;
    bool syncOnResume = false;
    bool initialized = false;
    GameServices* servicesForTests = nullptr;
    engine::Ref<GameManager> gameManager;
    engine::Ref<MessagesManager> messages;
    engine::Subscription authChanged;
};

}  // namespace game
