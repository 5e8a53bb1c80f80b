/*
 * Changes the coin balance, shows queued messages one by one, starts the services in order and
 * saves on pause and quit. Both coin calls end in ModifyCoins, which stores, saves and announces
 * the change. Messages wait in a queue that Update drains while display is on and none is open.
 * Start-up is a chain of callbacks: hosted services, then remote config, then ads. These callbacks
 * hold a Ref to the manager and do nothing once it is gone.
 */
#include "game/manager/GameManager.h"

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "game/core/Dev.h"
#include "game/core/Saturate.h"
#include "game/manager/QuitSave.h"
#include "game/persistence/DataManager.h"
#include "game/services/Analytics.h"
#include "game/services/Constants.h"
#include "game/services/Crashlytics.h"
#include "game/services/FirebaseHelper.h"
#include "game/services/MainThread.h"
#include "game/services/RemoteConfig.h"
#include "game/ui/MessagesManager.h"

namespace game {

void GameManager::Awake() {
    if (!ClaimOrDestroy(*this)) return;
    engine::GameObject::DontDestroyOnLoad(gameObject());
}

void GameManager::OnDestroy() {
    Release(*this);
}

void GameManager::AddCoins(std::int32_t coins) {
    // A refused amount still goes through ModifyCoins as 0, so the balance is saved and listeners
    // hear of a change of 0.
    if (coins <= 0) {
        Dev::LogError("Invalid amount of coins");
        coins = 0;
    }
    ModifyCoins(coins);
}

std::int32_t GameManager::CoinsToRemove(std::int32_t coins) {
    if (coins <= 0) {
        Dev::LogError("Invalid amount of coins");
        return 0;
    }
    // A balance of 30 asked for 50 gives 30, so the removal ends at 0. A negative balance is
    // returned as it is, and removing it brings the balance up to 0.
    if (DataManager::Coins() < coins) {
        Dev::LogError("Invalid amount of coins: not enough");
        return DataManager::Coins();
    }
    return coins;
}

// Negated in 64 bits: the whole of the lowest balance does not fit an int32 once negated.
void GameManager::RemoveCoins(std::int32_t coins) { ModifyCoins(-std::int64_t{CoinsToRemove(coins)}); }

// Near the upper limit the reported change is smaller than the request: 2147483640 plus 10 stops
// at 2147483647 and reports 7. The balance is stored before the listeners run, so they can read
// the new one.
void GameManager::ModifyCoins(std::int64_t change) {
    const std::int32_t before = DataManager::Coins();
    const std::int32_t after = SaturatingAdd(before, change);
    DataManager::SetCoins(after);
    DataManager::SaveDataAsync();
    // The change the balance really made (held at the limits).
    const std::int32_t made = SaturateToInt32(std::int64_t{after} - before);
    if (onCoinsUpdated.HasListeners()) onCoinsUpdated.Raise(made);
    Analytics::UserCoins(made);
}

void GameManager::AddAction(Action action) { MainThread::Post(std::move(action)); }

void GameManager::AddMessage(const engine::Message& message, bool relevant) {
    // A relevant message queued while display is off waits there until display is turned on.
    if (displayMessages || relevant) messagesQueue.push_back(message);
}

void GameManager::Update() {
    if (displayMessages && !displayingMessage && !messagesQueue.empty()) ShowNextMessage();
    saveRetry.Update(engine::Time::RealtimeSinceStartup());
}

void GameManager::ShowNextMessage() {
    // Set before the message is handed over, because onClose may run at once, as it does below
    // when there is no display. Set afterwards, it would stay true and block the queue.
    displayingMessage = true;
    const engine::Message message = messagesQueue.front();
    messagesQueue.pop_front();
    engine::Ref<GameManager> self(this);
    Action onClose = [self] {
        if (GameManager* gm = self.Get()) gm->displayingMessage = false;
    };
    if (messageShower_) {
        messageShower_(message, std::move(onClose));
    } else if (MessagesManager* mm = MessagesManager::Instance()) {
        mm->ShowMessage(message, std::move(onClose));
    } else {
        Dev::LogWarning("No message display for " + message.Key());
        onClose();
    }
}

void GameManager::SetCloudSave(ICloudSaveRequests* cloud, std::weak_ptr<const bool> life) {
    cloudSave_ = cloud;
    cloudSaveLife_ = std::move(life);
}

// A weak_ptr that was never given counts as expired, so this is null before SetCloudSave as well
// as after the given life has ended.
ICloudSaveRequests* GameManager::CloudSave() const { return cloudSaveLife_.expired() ? nullptr : cloudSave_; }

void GameManager::Initialize() {
    if (initialized) {
        Dev::LogWarning("Already initialized");
        return;
    }
    Dev::Log("Initializing Cloud Save (async)");
    if (services_.cloudSave) {
        services_.cloudSave();
    } else if (ICloudSaveRequests* cloud = CloudSave()) {
        cloud->StartCloudSave();
    }
    Dev::Log("Initializing Firebase (async)");
    engine::Ref<GameManager> self(this);
    // The hosted services queue this on the main thread, whether their start succeeded or not.
    Action afterHosted = [self] {
        if (GameManager* gm = self.Get()) gm->StartAfterHostedServices();
    };
    if (services_.hostedServices) {
        services_.hostedServices(std::move(afterHosted));
    } else {
        FirebaseHelper::InitializeAsync(std::move(afterHosted));
    }
    initialized = true;
}

void GameManager::StartAfterHostedServices() {
    Dev::Log("Initializing Remote Config (async)");
    engine::Ref<GameManager> self(this);
    // Runs on the main thread once the first fetch has ended, successfully or not.
    Action afterConfig = [self] {
        GameManager* gm = self.Get();
        if (gm == nullptr) return;
        Dev::Log("Initializing ads");
        if (gm->services_.ads) gm->services_.ads();
    };
    if (services_.remoteConfig) {
        services_.remoteConfig(std::move(afterConfig));
    } else {
        RemoteConfig::InitializeAsync(std::move(afterConfig));
    }
    // Analytics and crash reports start right after the config request, without waiting for its
    // callback.
    Dev::Log("Initializing Analytics");
    if (services_.analytics) {
        services_.analytics();
    } else {
        Analytics::Initialize();
    }
    Dev::Log("Initializing Crashlytics");
    if (services_.crashReports) {
        services_.crashReports();
    } else {
        Crashlytics::Initialize();
    }
}

bool GameManager::IsNewInstallation() const {
    // A balance other than the initial one, or a single paid item already present, rules out a new
    // installation.
    if (DataManager::Coins() != Constants::InitialCoins) return false;
    if (!paidItems_) return true;
    const PaidItems paid = paidItems_();
    for (const auto& track : paid.tracks) {
        if (DataManager::TrackExists(track)) return false;
    }
    for (const auto& car : paid.cars) {
        if (DataManager::CarExists(car)) return false;
    }
    return true;
}

void GameManager::TriggerVisualEvents() {
    // Raised with an empty value instead of an amount, as no coins were moved.
    if (onCoinsUpdated.HasListeners()) onCoinsUpdated.Raise(std::nullopt);
    if (onTracksUpdated.HasListeners()) onTracksUpdated.Raise();
    if (onCarsUpdated.HasListeners()) onCarsUpdated.Raise();
}

void GameManager::RunInNextFrame(Action action) { StartRoutine(NextFrameRoutine(std::move(action))); }

// The action is taken by value so that the coroutine keeps its own copy across the wait.
engine::Routine GameManager::NextFrameRoutine(Action action) {
    co_await engine::NextFrame();
    if (action) action();
}

void GameManager::OnApplicationQuit() {
    // The same rule as going to the background: nothing is written before the main menu.
    if (!saveAtExit) return;
    QuitSave::Flush(QuitSave::Budget, [this] {
        // Looked up at each call, so a cloud save whose life ends meanwhile counts as none under
        // way.
        const ICloudSaveRequests* cloud = CloudSave();
        return cloud != nullptr && cloud->SaveUnderWay();
    });
}

void GameManager::OnApplicationPause(bool paused) {
    if (paused) {
        if (saveAtExit) DataManager::SaveData();
    } else if (services_.refreshRemoteConfig) {
        services_.refreshRemoteConfig();
    } else {
        RemoteConfig::RefreshConfig();
    }
}

}  // namespace game
