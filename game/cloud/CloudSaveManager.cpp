/*
 * Keeps the player's local progress in step with the copy held by the games service: it signs in,
 * syncs, merges, uploads, and holds a disagreement open until the player chooses. A request to the
 * service parks its callback in a slot, and the answer comes back through OnMainThread to a
 * handler that updates syncStatus and ends in Finish. Signing in leads to a sync, and a sync ends
 * up to date, with the cloud version merged, or in Resolution. Sync records the local bytes first,
 * since UpdateData later refuses to merge over data that has moved since. Update drives the timers
 * for the delayed sync after a pause and for retries.
 */
#include "game/cloud/CloudSaveManager.h"

#include <algorithm>
#include <utility>

#include "engine/core/GameObject.h"
#include "game/cloud/BootClock.h"
#include "game/cloud/CloudSaveMerge.h"
#include "game/cloud/FetchedSnapshot.h"
#include "game/cloud/GameServices.h"
#include "game/core/Dev.h"
#include "game/manager/GameManager.h"
#include "game/persistence/DataManager.h"
#include "game/persistence/PreferencesManager.h"
#include "game/progress/Catalogue.h"
#include "game/services/Analytics.h"
#include "game/services/Crashlytics.h"
#include "game/services/MainThread.h"
#include "game/ui/MessagesManager.h"
#include "game/ui/Popup.h"

namespace game {
namespace {

using ClientResult = ::game::OperationResult;
using Code = ClientResult::ResultCode;

std::string CodeName(Code code) { return std::string(ClientResult::Name(code)); }

// A resolve that did not go through: the client's passing troubles are
// warnings, anything else goes to the crash reports under tag.
void LogResolveFailure(const char* what, const char* tag, const ClientResult& result) {
    switch (result.Code) {
        case Code::Busy:
        case Code::NotSignedIn:
        case Code::InvalidTransaction:
        case Code::NotInitialized:
        case Code::NotAvailable:
        case Code::NetworkError:
            Dev::LogWarning(std::string(what) + ": Error code " + CodeName(result.Code));
            break;
        default:
            Crashlytics::CloudSaveError(tag, CodeName(result.Code), result.Message);
            Dev::LogError(std::string(what) + ": Unexpected error (" + CodeName(result.Code) + "):" + result.Message);
            break;
    }
}

// A merge given up because the local data moved starts a fresh sync; after
// this many in a row the sync ends without one.
constexpr std::int32_t MaxCancelledMerges = 3;

}  // namespace

void CloudSaveManager::Awake() {
    if (!ClaimOrDestroy(*this)) return;
}

void CloudSaveManager::OnDestroy() {
    // The subscription goes first, so a destroyed manager is not told of further sign-in changes;
    // answers already queued are dropped by the Ref check in OnMainThread.
    authChanged.Reset();
    Release(*this);
}

GameServices& CloudSaveManager::Services() const {
    return servicesForTests != nullptr ? *servicesForTests : GameServices::Instance();
}

void CloudSaveManager::SetGameManager(GameManager* gm) { gameManager = gm; }

void CloudSaveManager::SetMessages(MessagesManager* m) { messages = m; }

void CloudSaveManager::OnMainThread(engine::Ref<CloudSaveManager> self,
                                    std::function<void(CloudSaveManager&)> action) {
    // The Ref is resolved when the action runs, not when it is queued, because the manager may be
    // destroyed in between.
    MainThread::Action run = [self, action = std::move(action)] {
        if (CloudSaveManager* manager = self.Get()) action(*manager);
    };
    MainThread::Post(std::move(run));
}

void CloudSaveManager::RaiseStatusChanged() {
    if (onStatusChanged.HasListeners()) onStatusChanged.Raise();
}

// Ends an operation. statusOnEntry is the syncStatus the handler saw before changing anything, so
// listeners hear only of a real change, and they hear of it before the callback runs. The slot is
// emptied before the call: a callback that starts the same kind of operation fills the slot again,
// and clearing it afterwards would lose that new callback.
void CloudSaveManager::Finish(SyncStatus statusOnEntry, Callback& slot, OperationResult result) {
    if (syncStatus != statusOnEntry) RaiseStatusChanged();
    Callback callback = std::move(slot);
    slot = nullptr;
    if (callback) callback(result);
}

void CloudSaveManager::SetMessages(Message loading, Message noConflicts, Message loadingFailed) {
    loadingMessage = std::move(loading);
    noConflictsMessage = std::move(noConflicts);
    loadingConflictsFailedMessage = std::move(loadingFailed);
}

// ---- start-up and sign-in ----

void CloudSaveManager::Initialize() {
    if (initialized) return;
    initialized = true;
    // The client may tell of a change on any thread: handled on the main thread.
    authChanged = Services().Auth().OnAuthChanged().Subscribe([self = Self()](const AuthEventArgs& args) {
        // The id is copied because args is only a reference, while the action that needs the id
        // runs later from the queue.
        std::optional<std::string> id = args.PlayerId;
        OnMainThread(self, [id](CloudSaveManager& m) { m.OnAuthChanged(id); });
    });
    // Init comes after the subscription, so a change announced during the client's start-up is not
    // missed.
    Services().Auth().Init();
    Services().SavedGames().Init(DataManager::InstallationId().value_or(std::string()), RemoteFileName);
    // True only when cloud save is off and was also discarded, which is the state OnSignOut leaves
    // behind. A first start (off, not discarded) still signs in, and so does a start after
    // OnAuthChanged found no player, since that clears the enabled flag alone.
    const bool silent = !PreferencesManager::CloudSaveEnabled() && PreferencesManager::CloudSaveDiscarded();
    // Our games service would let a silent sign-in through even after the
    // player switched cloud save off; switched off stays off until switched on.
    if (silent) {
        Dev::Log("Sign in: Not signed in (switched off by the player)");
        return;
    }
    SignIn(false, nullptr);
}

void CloudSaveManager::SignIn(bool silent, Callback callback) {
    signInCallback = std::move(callback);
    Services().Auth().SignIn(silent, [self = Self()](Auth::ResultCode code) {
        OnMainThread(self, [code](CloudSaveManager& m) { m.OnSignIn(code); });
    });
}

void CloudSaveManager::SignOut(Callback callback) {
    signOutCallback = std::move(callback);
    Services().Auth().SignOut([self = Self()](Auth::ResultCode code) {
        OnMainThread(self, [code](CloudSaveManager& m) { m.OnSignOut(code); });
    });
}

void CloudSaveManager::OnSignIn(Auth::ResultCode code) {
    const SyncStatus entry = syncStatus;
    OperationResult result = OperationResult::Error;
    // Read for every code, success included: a sign-in can succeed and still report ReadOnly as
    // its cause, which the success case relies on.
    lastFailure = Services().Auth().LastSignInFailure();
    switch (code) {
        case Auth::ResultCode::Success: {
            ConnectionWorked();
            // A read-only share: syncs read it, saves stop (as after a refused upload).
            readOnlyShare = lastFailure == CloudFailure::ReadOnly;
            // FatalError makes IsActive false, which stops Save, while Sync asks only for a
            // logged-in player and so keeps reading. When the share is writable again, the status
            // returns to Default through the next successful sync, not here.
            if (readOnlyShare) syncStatus = SyncStatus::FatalError;
            // Read before the preference is overwritten, so that the analytics event marks a
            // change from off to on and not every start.
            const bool wasEnabled = PreferencesManager::CloudSaveEnabled();
            PreferencesManager::SetCloudSaveEnabled(true);
            PreferencesManager::SetCloudSaveDiscarded(false);
            Dev::Log("Sign in: Success");
            Sync(nullptr);
            if (!wasEnabled) Analytics::CloudSaveEnabled();
            result = OperationResult::Success;
            break;
        }
        case Auth::ResultCode::GameCenterLogin:
            Dev::Log("Sign in: Awaiting Game Center login result");
            result = OperationResult::Nothing;
            break;
        case Auth::ResultCode::CancelledByUser:
            // Only the discarded flag is set here; the enabled flag keeps whatever value it had.
            PreferencesManager::SetCloudSaveDiscarded(true);
            Dev::Log("Sign in: Cancelled by user");
            result = OperationResult::Nothing;
            break;
        case Auth::ResultCode::NotSignedIn:
            Dev::Log("Sign in: Not signed in (attempted silently)");
            result = OperationResult::Nothing;
            break;
        case Auth::ResultCode::Busy:
            Dev::LogWarning("Sign in: Busy");
            result = OperationResult::Warning;
            break;
        default:
            Dev::LogWarning("Sign in: Error " + std::string(Auth::Name(code)));
            // Only a network error is worth repeating by timer; the other failures wait for a new
            // request.
            if (code == Auth::ResultCode::NetworkError) RetryLater(Retry::SignIn);
            result = OperationResult::Error;
            break;
    }
    Finish(entry, signInCallback, result);
    // Finish raises the event only if syncStatus moved, but a sign-in changes what listeners show
    // even when the status stays Default. Listeners may therefore be called twice for one sign-in.
    if (code == Auth::ResultCode::Success) RaiseStatusChanged();
}

void CloudSaveManager::OnSignOut(Auth::ResultCode code) {
    const SyncStatus entry = syncStatus;
    if (code != Auth::ResultCode::Success) {
        Dev::LogWarning("Sign out: Error " + std::string(Auth::Name(code)));
        Finish(entry, signOutCallback, OperationResult::Error);
        return;
    }
    // Both flags are needed: off and discarded together are what keeps Initialize from signing in
    // again at the next start.
    PreferencesManager::SetCloudSaveEnabled(false);
    PreferencesManager::SetCloudSaveDiscarded(true);
    Dev::Log("Signed out");
    Finish(entry, signOutCallback, OperationResult::Success);
    RaiseStatusChanged();
}

void CloudSaveManager::OnAuthChanged(const std::optional<std::string>& playerId) {
    if (!playerId || playerId->empty()) {
        Dev::Log("Auth changed: User not logged in");
        PreferencesManager::SetCloudSaveEnabled(false);
        // Only the first notification may start a sign-in. Later ones without a player, such as
        // after a sign-out, must not sign the player straight back in. The flag is set further
        // down, after this test, for that reason.
        if (!authChangedCalled) SignIn(false, nullptr);
    } else {
        Dev::Log("Auth changed: User connected: " + *playerId);
        PreferencesManager::SetCloudSaveEnabled(true);
        PreferencesManager::SetCloudSaveDiscarded(false);
        Sync(nullptr);
    }
    authChangedCalled = true;
    RaiseStatusChanged();
}

bool CloudSaveManager::IsPlayerLoggedIn() const { return Services().Auth().SignedIn(); }

// Resolution still counts as active, so a save goes to the client while a choice is waiting; only
// FatalError or a missing sign-in blocks it.
bool CloudSaveManager::IsActive() const { return IsPlayerLoggedIn() && syncStatus != SyncStatus::FatalError; }

std::optional<std::string> CloudSaveManager::PlayerName() const { return Services().Auth().PlayerName(); }

std::string CloudSaveManager::PlatformName() const { return Services().PlatformName(); }

// ---- the payload ----

CloudSaveData CloudSaveManager::CurrentData() const { return cloud_merge::FromLocalState(Catalogue::Current()); }

// Pairs the present local bytes with the fingerprint stored by the last merge or mismatch
// resolution, so the client gets the data together with the cloud version it was last tied to.
Snapshot CloudSaveManager::CreateSnapshot() const {
    return Snapshot(CurrentData().ToBytes(), DataManager::CloudSaveFingerprint());
}

CloudSaveManager::UpdateOutcome CloudSaveManager::UpdateData(const Snapshot& snapshot) {
    // Decoding comes before anything is touched, so unreadable bytes leave the local state and its
    // fingerprint as they were.
    const CloudSaveData::Decoded decoded = CloudSaveData::FromBytes(snapshot.Data);
    if (!decoded.Data) {
        Dev::LogError("Cloud update data error: " + decoded.Error);
        return UpdateOutcome::Undecodable;
    }
    // Compares the data now with the bytes recorded when the last sync started. If the player
    // earned something while the cloud was being read, the merge is given up and the caller
    // decides whether to sync again. Before any sync there is nothing to compare with, and the
    // merge goes ahead.
    if (lastSyncLocalSnapshot && !lastSyncLocalSnapshot->DataEquals(CurrentData().ToBytes())) {
        Dev::LogWarning("Cloud update data aborted: local data changed since last sync");
        return UpdateOutcome::LocalChanged;
    }
    cloud_merge::IntoLocalState(*decoded.Data, Catalogue::Current());
    // The fingerprint belongs to the data just merged, so both are set before the save is
    // requested; saving in between could store the new data with the old fingerprint.
    DataManager::SetCloudSaveFingerprint(snapshot.Fingerprint);
    DataManager::SaveDataAsync();
    if (GameManager* gm = gameManager.Get()) gm->TriggerVisualEvents();
    return UpdateOutcome::Merged;
}

void CloudSaveManager::UpdateFingerprint(std::optional<std::string> fingerprint) {
    DataManager::SetCloudSaveFingerprint(std::move(fingerprint));
    DataManager::SaveDataAsync();
}

// ---- sync ----

void CloudSaveManager::Sync(Callback callback) {
    // One sync at a time. A non-null callback replaces the one waiting, which is then never
    // called; a null one leaves it in place, so the automatic syncs do not rob a caller of its
    // answer.
    if (ongoingSyncOperation) {
        Dev::Log("Cloud sync: already syncing");
        if (callback) syncCallback = std::move(callback);
        return;
    }
    if (!IsPlayerLoggedIn()) {
        Dev::Log("Cloud sync not available: player not logged in");
        // The caller is answered directly, without passing through syncCallback, because no
        // operation was started.
        if (callback) callback(OperationResult::Error);
        return;
    }
    Dev::Log("Cloud Syncing...");
    ongoingSyncOperation = true;
    syncCallback = std::move(callback);
    // This snapshot is both what the client compares with the cloud and the baseline UpdateData
    // checks against, so it must be taken anew for each sync.
    lastSyncLocalSnapshot = CreateSnapshot();
    Services().SavedGames().Sync(*lastSyncLocalSnapshot, [self = Self()](ClientResult result, std::optional<SnapshotList> list) {
        OnMainThread(self, [result = std::move(result), list = std::move(list)](CloudSaveManager& m) mutable {
            m.OnSync(std::move(result), std::move(list));
        });
    });
}

CloudSaveManager::OperationResult CloudSaveManager::TakeCloudVersion(const SnapshotPtr& cloud, const char* logLine) {
    Dev::Log(logLine);
    // A missing version is treated like unreadable bytes: an error, with nothing merged and the
    // status left alone.
    const UpdateOutcome outcome = cloud ? UpdateData(*cloud) : UpdateOutcome::Undecodable;
    if (!cloud) Dev::LogError("Cloud update data error: no version");
    if (outcome == UpdateOutcome::Merged) {
        cancelledMerges = 0;
        syncStatus = SyncStatus::Default;
        lastDataSync = DateTime::Now();
        return OperationResult::Success;
    }
    if (outcome == UpdateOutcome::Undecodable) return OperationResult::Error;
    return OperationResult::Nothing;  // LocalChanged: the caller syncs again
}

void CloudSaveManager::OnSync(ClientResult result, std::optional<SnapshotList> snapshots) {
    // Kept so that Finish can tell whether the switch below changed the status.
    const SyncStatus entry = syncStatus;
    OperationResult outcome = OperationResult::Error;
    // Copied out before the list may be moved into fetchedSnapshots. It is null when the answer
    // has no list or an empty one, and the code it is passed to accepts that.
    const SnapshotPtr first = snapshots && !snapshots->empty() ? snapshots->front() : nullptr;
    bool syncAgain = false;
    // On a read-only share that stays the reason nothing is saved, whatever the sync found.
    lastFailure = readOnlyShare && result.Cause == CloudFailure::None ? CloudFailure::ReadOnly : result.Cause;
    // Busy and NetworkError say nothing about the cloud being reachable again, so only other
    // answers cancel the waiting retry and reset its delay.
    if (result.Code != Code::NetworkError && result.Code != Code::Busy) ConnectionWorked();
    switch (result.Code) {
        case Code::Success:
            syncStatus = readOnlyShare ? SyncStatus::FatalError : SyncStatus::Default;
            lastDataSync = DateTime::Now();
            cancelledMerges = 0;
            Dev::Log("Cloud sync: Success");
            outcome = OperationResult::Success;
            // Runs after the status is set, because it asks IsActive: on a read-only share the
            // status is already FatalError and no upload is tried.
            SaveIfCloudBehind(first);
            break;
        case Code::Busy:
            Dev::Log("Cloud sync: Busy");
            outcome = OperationResult::Nothing;
            break;
        case Code::Outdated:
        case Code::Mismatch:
            // An outdated local side takes the cloud version without asking, and so does a new
            // installation on a mismatch. Any other mismatch, including one with no game manager
            // set, falls through to the player's choice.
            if (result.Code == Code::Outdated || (gameManager.Get() != nullptr && gameManager.Get()->IsNewInstallation())) {
                outcome = TakeCloudVersion(first, result.Code == Code::Outdated
                                                      ? "Cloud sync: Outdated"
                                                      : "Cloud sync: New installation, overwritting.");
                // Nothing here means the local data moved. The first and second such merges in a
                // row give counts of 1 and 2, both below 3, and sync again; the third gives 3 and
                // stops. The count rises only for this outcome, thanks to the order of the
                // conditions.
                syncAgain = outcome == OperationResult::Nothing && ++cancelledMerges < MaxCancelledMerges;
                // Giving up ends the streak, so the next sync has its full number of attempts
                // again.
                if (outcome == OperationResult::Nothing && !syncAgain) cancelledMerges = 0;
                break;
            }
            [[fallthrough]];
        case Code::Conflict:
            // Without a list this stays null while the status is Resolution; Resolve and
            // GetConflicts both check for that.
            fetchedSnapshots = std::move(snapshots);
            syncStatus = SyncStatus::Resolution;
            resolutionOperation =
                result.Code == Code::Conflict ? ResolutionOperation::Conflict : ResolutionOperation::Mismatch;
            lastDataSync = DateTime::Now();
            Dev::Log(result.Code == Code::Conflict ? "Cloud sync: Conflict" : "Cloud sync: Mismatch");
            outcome = OperationResult::Warning;
            break;
        case Code::NotAvailable:
            syncStatus = SyncStatus::FatalError;
            Dev::LogWarning("Cloud sync: Feature not available");
            break;
        case Code::NetworkError:
            // Offline is normal on a desktop: tried again when the connection returns.
            RetryLater(Retry::Sync);
            Dev::LogWarning("Cloud sync: Error code " + CodeName(result.Code));
            break;
        case Code::NotSignedIn:
        case Code::NotInitialized:
            Dev::LogWarning("Cloud sync: Error code " + CodeName(result.Code));
            break;
        default:
            Crashlytics::CloudSaveError("SYNC", CodeName(result.Code), result.Message);
            Dev::LogError("Cloud sync: Unexpected error (" + CodeName(result.Code) + "):" + result.Message);
            break;
    }
    // Must be cleared before the fresh sync and before Finish, since either may call Sync, which
    // would otherwise only report that one is already running.
    ongoingSyncOperation = false;
    if (syncAgain) {
        // The local data moved while the cloud was read: a fresh sync takes the caller along.
        if (syncStatus != entry) RaiseStatusChanged();
        // Moved out and cleared first, because Sync stores its argument in this same slot.
        Callback callback = std::move(syncCallback);
        syncCallback = nullptr;
        Sync(std::move(callback));
        return;
    }
    Finish(entry, syncCallback, outcome);
}

// ---- save ----

void CloudSaveManager::Save(Callback callback) {
    if (!IsActive()) {
        // Signed out only for want of a connection: the save follows the sign-in that is tried again.
        if (retrySignIn) retrySave = true;
        Dev::Log("Cloud save not available: cloud functions not active");
        if (callback) callback(OperationResult::Nothing);
        return;
    }
    saveCallback = std::move(callback);
    // A counter and not a flag, because Save does not wait for an earlier save to answer. It is
    // lowered just before OnSave, so a callback that asks SaveUnderWay no longer counts the save
    // it is being told about.
    ++savesUnderWay;
    Services().SavedGames().Save(CreateSnapshot(), [self = Self()](ClientResult result) {
        OnMainThread(self, [result = std::move(result)](CloudSaveManager& m) mutable {
            --m.savesUnderWay;
            m.OnSave(std::move(result));
        });
    });
}

void CloudSaveManager::OnSave(ClientResult result) {
    const SyncStatus entry = syncStatus;
    OperationResult outcome = OperationResult::Error;
    lastFailure = result.Cause;
    if (result.Code != Code::NetworkError && result.Code != Code::Busy) ConnectionWorked();
    switch (result.Code) {
        case Code::Success:
            // What was waiting for the connection has now been uploaded, so the next successful
            // sync need not send it again.
            retrySave = false;
            unexpectedSavingErrors = 0;
            lastDataSync = DateTime::Now();
            Dev::Log("Cloud save: Success");
            outcome = OperationResult::Success;
            break;
        case Code::Outdated:
        case Code::Mismatch:
        case Code::Conflict:
            // A save's answer brings no versions, and older ones may no longer match the cloud.
            // The status says a choice is needed, but GetConflicts returns null until a sync loads
            // the versions, which LoadAndResolveConflicts does.
            fetchedSnapshots.reset();
            syncStatus = SyncStatus::Resolution;
            resolutionOperation =
                result.Code == Code::Conflict ? ResolutionOperation::Conflict : ResolutionOperation::Mismatch;
            Dev::LogWarning("Cloud save: " + CodeName(result.Code));
            break;
        case Code::NotAvailable:
            syncStatus = SyncStatus::FatalError;
            // Remembered apart from the status, because a later successful sync would otherwise
            // set the status back to Default.
            readOnlyShare = result.Cause == CloudFailure::ReadOnly;
            Dev::LogWarning("Cloud save: Feature not available");
            break;
        case Code::NetworkError:
            // Neither a crash report nor a step towards "keeps failing": the save waits for the connection.
            RetryLater(Retry::Save);
            Dev::LogWarning("Cloud save: Error code " + CodeName(result.Code));
            break;
        case Code::Busy:
        case Code::NotSignedIn:
        case Code::NotInitialized:
            Dev::LogWarning("Cloud save: Error code " + CodeName(result.Code));
            break;
        default:
            Crashlytics::CloudSaveError("SAVE", CodeName(result.Code), result.Message);
            // Only unexpected errors count towards IsSaveFailing, and only a successful save
            // clears them. Four of these, then a network error, then one more make five, which
            // reaches the threshold.
            ++unexpectedSavingErrors;
            Dev::LogError("Cloud save: Unexpected error (" + CodeName(result.Code) + "):" + result.Message);
            break;
    }
    Finish(entry, saveCallback, outcome);
}

// ---- resolve ----

void CloudSaveManager::Resolve(std::int32_t index, Callback callback) {
    // For refusals made before anything starts: the caller gets Nothing, and the resolveCallback
    // of a running resolution is left alone. It uses callback by reference, so it must not be
    // called once callback has been moved away.
    const auto refuse = [&callback](const char* line) {
        Dev::LogWarning(line);
        if (callback) callback(OperationResult::Nothing);
    };
    if (ongoingResolveOperation) return refuse("Cloud resolve: already resolving");
    if (syncStatus != SyncStatus::Resolution || !fetchedSnapshots) return refuse("Nothing to resolve");
    // Index 0 is the local version, so the size itself is a valid index: with two fetched versions
    // 0, 1 and 2 are accepted and 3 is refused. The sign is tested first, as a negative index
    // would become huge in the cast.
    if (index < 0 || static_cast<std::size_t>(index) > fetchedSnapshots->size()) {
        return refuse("Invalid version selected");
    }
    // A copy, so the choice does not depend on fetchedSnapshots, which is reset or replaced as
    // operations finish.
    const SnapshotList fetched = *fetchedSnapshots;
    if (resolutionOperation == ResolutionOperation::Mismatch) {
        const SnapshotPtr cloud = fetched.empty() ? nullptr : fetched.front();
        if (index == 0) {
            // Keeping the local version needs the cloud version it is to prevail over; without one
            // there is nothing to hand to the client.
            if (!cloud) return refuse("Invalid version selected");
            resolveCallback = std::move(callback);
            ongoingResolveOperation = true;
            Services().SavedGames().ResolveMismatch(CreateSnapshot(), *cloud, [self = Self()](ClientResult r, SnapshotPtr s) {
                OnMainThread(self, [r = std::move(r), s = std::move(s)](CloudSaveManager& m) mutable {
                    m.OnResolveMismatch(std::move(r), std::move(s));
                });
            });
            return;
        }
        // The cloud version: taken here, nothing is written to the cloud.
        const SyncStatus entry = syncStatus;
        const SnapshotPtr chosen = fetched[static_cast<std::size_t>(index) - 1];
        const UpdateOutcome outcome = chosen ? UpdateData(*chosen) : UpdateOutcome::Undecodable;
        OperationResult result = OperationResult::Success;
        if (outcome == UpdateOutcome::Merged) {
            syncStatus = SyncStatus::Default;
            fetchedSnapshots.reset();
            lastDataSync = DateTime::Now();
        } else if (outcome == UpdateOutcome::Undecodable) {
            result = OperationResult::Error;
        } else {
            // Played meanwhile: the versions are read again before the player chooses.
            result = OperationResult::Warning;
            // The status stays Resolution and the caller hears Warning at once, without waiting
            // for this sync. The sync also records the local data anew, so the next choice is
            // checked against the current progress.
            Sync(nullptr);
        }
        // Finish is not used because this branch answers on the spot and never filled
        // resolveCallback; the order, status event first and callback second, is the same.
        if (syncStatus != entry) RaiseStatusChanged();
        if (callback) callback(result);
        return;
    }
    // The client needs the chosen version and all those turned down. With fetched versions A and
    // B, index 2 selects B and rejects A; index 0 selects the local data and rejects both.
    SnapshotList rejected = fetched;
    Snapshot selected;
    if (index == 0) {
        selected = CreateSnapshot();
    } else {
        const SnapshotPtr chosen = fetched[static_cast<std::size_t>(index) - 1];
        if (!chosen) return refuse("Invalid version selected");
        selected = *chosen;
        rejected.erase(rejected.begin() + (index - 1));
    }
    resolveCallback = std::move(callback);
    ongoingResolveOperation = true;
    Services().SavedGames().ResolveConflict(selected, rejected, [self = Self()](ClientResult r, SnapshotPtr s) {
        OnMainThread(self, [r = std::move(r), s = std::move(s)](CloudSaveManager& m) mutable {
            m.OnResolveConflict(std::move(r), std::move(s));
        });
    });
}

void CloudSaveManager::OnResolveMismatch(ClientResult result, SnapshotPtr snapshot) {
    ongoingResolveOperation = false;
    lastFailure = result.Cause;
    const SyncStatus entry = syncStatus;
    OperationResult outcome = OperationResult::Error;
    switch (result.Code) {
        case Code::Success:
            // The local data won, so nothing is merged; only the fingerprint from the answer is
            // stored, tying the local data to the version now in the cloud. An answer without a
            // snapshot clears the stored fingerprint.
            UpdateFingerprint(snapshot ? snapshot->Fingerprint : std::nullopt);
            syncStatus = SyncStatus::Default;
            fetchedSnapshots.reset();
            lastDataSync = DateTime::Now();
            Dev::Log("Resolve mismatch: Success");
            outcome = OperationResult::Success;
            break;
        case Code::Mismatch:
            // The status stays Resolution, but the fetched versions are dropped, so a sync must
            // load them again before the player can choose.
            fetchedSnapshots.reset();
            lastDataSync = DateTime::Now();
            Dev::LogWarning("Resolve mismatch: Mismatch");
            outcome = OperationResult::Warning;
            break;
        default:
            // Status and versions stay as they are, so the player can try the same choice again.
            LogResolveFailure("Resolve mismatch", "MISMATCH", result);
            break;
    }
    Finish(entry, resolveCallback, outcome);
}

void CloudSaveManager::OnResolveConflict(ClientResult result, SnapshotPtr snapshot) {
    ongoingResolveOperation = false;
    lastFailure = result.Cause;
    const SyncStatus entry = syncStatus;
    OperationResult outcome = OperationResult::Error;
    switch (result.Code) {
        case Code::Success: {
            // The snapshot returned by the client, not the one chosen in Resolve, is what gets
            // merged. If it cannot be read, the status and the fetched versions stay, and the
            // choice remains open.
            const UpdateOutcome merged = snapshot ? UpdateData(*snapshot) : UpdateOutcome::Undecodable;
            if (merged == UpdateOutcome::Undecodable) break;  // written, but not taken: still an error here
            syncStatus = SyncStatus::Default;
            fetchedSnapshots.reset();
            lastDataSync = DateTime::Now();
            Dev::Log("Resolve conflict: Success");
            outcome = OperationResult::Success;
            break;
        }
        default:
            LogResolveFailure("Resolve conflict", "CONFLICT", result);
            break;
    }
    Finish(entry, resolveCallback, outcome);
}

std::optional<std::vector<CloudSaveManager::Version>> CloudSaveManager::GetConflicts() const {
    if (syncStatus != SyncStatus::Resolution || !fetchedSnapshots) return std::nullopt;
    std::vector<Version> versions;
    // The local version takes position 0 so that positions here are the indexes Resolve expects.
    versions.push_back({CurrentData(), std::nullopt});
    for (const SnapshotPtr& snapshot : *fetchedSnapshots) {
        Version version;
        if (snapshot) {
            CloudSaveData::Decoded decoded = CloudSaveData::FromBytes(snapshot->Data);
            if (!decoded.Data) Dev::LogWarning("Cloud conflict data error: " + decoded.Error);
            version.Data = std::move(decoded.Data);
            version.SavedLocallyAt = snapshot->SavedLocallyAt;
        }
        // An unreadable or missing version is still added, with null Data. Skipping it would shift
        // those behind it: if the first of two cloud versions is unreadable, the second must still
        // sit at index 2.
        versions.push_back(std::move(version));
    }
    return versions;
}

void CloudSaveManager::LoadAndResolveConflicts(Popup* conflictsPopup, engine::GameObject* popupFrom) {
    // Held as Refs because the popup and its origin may be destroyed while the sync is running.
    engine::Ref<Popup> popup(conflictsPopup);
    engine::Ref<engine::GameObject> from(popupFrom);
    if (MessagesManager* shown = messages.Get()) {
        // Stopping the wait swaps this flow's callback for an empty one, so the running sync no
        // longer opens the popup. The empty lambda matters: Sync ignores a null callback while one
        // is running, and the old one would stay.
        shown->ShowWaiting(loadingMessage, [self = Self()] {
            // The player stopped waiting: the answer no longer matters.
            if (CloudSaveManager* m = self.Get()) m->Sync([](OperationResult) {});
        });
    }
    Sync([self = Self(), popup, from](OperationResult result) {
        CloudSaveManager* m = self.Get();
        if (m == nullptr) return;
        MessagesManager* shown = m->messages.Get();
        switch (result) {
            case OperationResult::Success:
                if (shown) shown->FinishWaiting(m->noConflictsMessage);
                break;
            case OperationResult::Warning:
                if (shown) shown->StopWaiting();
                if (Popup* p = popup.Get()) p->Show(from.Get());
                Analytics::CloudSaveConflict();
                break;
            case OperationResult::Error:
                if (shown) shown->FinishWaiting(m->loadingConflictsFailedMessage);
                break;
            case OperationResult::Nothing:
                break;
        }
    });
}

// ---- background and the automatic sync ----

void CloudSaveManager::OnApplicationPause(bool paused) {
    if (paused) {
        // A sync scheduled by an earlier resume is cancelled; the next resume decides afresh.
        autoSyncAt.reset();
        lastPauseTime = BootClock::NowMillis();
        return;
    }
    // A resume with no pause before it has no time away to measure.
    if (!lastPauseTime) return;
    const std::int64_t away = BootClock::NowMillis() - *lastPauseTime;
    // The limit is strict: 5000 ms away schedules nothing, while 5001 ms schedules a sync 1200 ms
    // from now, which Update starts.
    if (syncOnResume && away > AutoSyncMinIntervalMillis) {
        autoSyncAt = BootClock::NowMillis() + AutoSyncDelayMillis;
    }
}

void CloudSaveManager::Update() {
    if (autoSyncAt && *autoSyncAt <= BootClock::NowMillis()) {
        // Cleared before the call so that the sync starts once and not on every following frame.
        autoSyncAt.reset();
        Sync(nullptr);
    }
    if (retryAt && *retryAt <= BootClock::NowMillis()) RetryDue();
}

// ---- coming back online ----

void CloudSaveManager::RetryLater(Retry what) {
    if (what == Retry::SignIn) retrySignIn = true;
    if (what == Retry::Sync) retrySync = true;
    if (what == Retry::Save) retrySave = true;
    // The flag is already set at this point, so the waiting attempt covers this failure too.
    // Returning here also keeps several failures in one outage from doubling the delay more than
    // once per attempt.
    if (retryAt) return;  // one attempt is already waiting
    retryAt = BootClock::NowMillis() + retryDelay;
    Dev::Log("Cloud unreachable: trying again in " + std::to_string(retryDelay / 1000) + " s");
    // Doubled after use: the waits are 5, 10, 20, 40, 80 and 160 s, then 300 s, as 320 is cut to
    // the maximum, and 300 s from there on.
    retryDelay = std::min(retryDelay * 2, RetryMaxDelayMillis);
}

void CloudSaveManager::ConnectionWorked() {
    retryDelay = RetryFirstDelayMillis;
    // Only the timer is dropped. A save still marked as waiting keeps its flag and is picked up by
    // the next successful sync.
    retryAt.reset();
}

void CloudSaveManager::RetryDue() {
    retryAt.reset();
    // The flags are taken and cleared before acting, so a new failure can set them again.
    // retrySave is left alone here, because SaveIfCloudBehind consumes it once the sync has
    // succeeded.
    const bool signIn = std::exchange(retrySignIn, false);
    const bool sync = std::exchange(retrySync, false);
    if (signIn && !IsPlayerLoggedIn()) {
        SignIn(false, nullptr);  // its success syncs, and the sync uploads what waits
        return;
    }
    // A sync first: it tells whether the cloud moved meanwhile, and its success saves what waits.
    if (sync || retrySave) Sync(nullptr);
}

void CloudSaveManager::SaveIfCloudBehind(const SnapshotPtr& fetched) {
    // Taken whether or not an upload follows; a save that fails again for want of a connection
    // sets it again through RetryLater.
    const bool pending = std::exchange(retrySave, false);
    // Without a fetched version, or with one whose status is not Saved, no difference is claimed,
    // and only a waiting save leads to an upload.
    const bool differs = fetched && fetched->Status == Snapshot::DataStatus::Saved &&
                         !fetched->DataEquals(CurrentData().ToBytes());
    if (!pending && !differs) return;
    // A save under way already carries this computer's progress.
    if (savesUnderWay > 0 || !IsActive()) return;
    Dev::Log("Cloud sync: local progress is newer, saving");
    Save(nullptr);
}

}  // namespace game
