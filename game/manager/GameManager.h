#pragma once
// The app-wide coordinator, alive from start-up to exit: the one way coins
// are earned and spent (each change is saved in the background and
// announced), the refresh events, work handed over from other threads, the
// queue of messages shown one at a time, the start of the services, the
// save when the app goes to the background or quits, and the retry of a
// save that failed.
#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/locale/Message.h"
#include "game/core/SingleInstance.h"
#include "game/manager/CloudSaveRequests.h"
#include "game/manager/SaveRetry.h"

namespace game {

class GameManager : public engine::Component, public SingleInstance<GameManager> {
public:
    using Action = std::function<void()>;
    // Shows one message and calls onClose when the player closed it.
    using MessageShower = std::function<void(const engine::Message&, Action onClose)>;


    static engine::EventSink<std::optional<std::int32_t>>& OnCoinsUpdated() { return onCoinsUpdated; }
    static engine::EventSink<>& OnTracksUpdated() { return onTracksUpdated; }
    static engine::EventSink<>& OnCarsUpdated() { return onCarsUpdated; }

    void Awake() override;
    void Update() override;
    void OnDestroy() override;
    void OnApplicationPause(bool paused) override;
    void OnApplicationQuit() override;

    void AddCoins(std::int32_t coins);
    void RemoveCoins(std::int32_t coins);
    // The amount a removal really takes: a non-positive amount is logged and
    // becomes 0, more than the balance is logged and becomes the balance.
    [[nodiscard]] static std::int32_t CoinsToRemove(std::int32_t coins);
    // Any thread: runs on the main thread at the start of the next frame
    // (the world's one queue, see MainThread).
    void AddAction(Action action);
    // Queued while messages may be shown, or when relevant; dropped otherwise.
    void AddMessage(const engine::Message& message, bool relevant);
    void Initialize();
    [[nodiscard]] bool IsNewInstallation() const;
    void TriggerVisualEvents();
    void RunInNextFrame(Action action);

    [[nodiscard]] bool Initialized() const { return initialized; }
    [[nodiscard]] bool DisplayMessages() const { return displayMessages; }
    void SetDisplayMessages(bool value) { displayMessages = value; }
    [[nodiscard]] bool SaveAtExit() const { return saveAtExit; }
    void SetSaveAtExit(bool value) { saveAtExit = value; }
    [[nodiscard]] std::int32_t GamesInSession() const { return gamesInSession; }
    void SetGamesInSession(std::int32_t value) { gamesInSession = value; }
    [[nodiscard]] std::size_t QueuedMessages() const { return messagesQueue.size(); }

    // Where messages are shown; by default the MessagesManager.
    void SetMessageShower(MessageShower shower) { messageShower_ = std::move(shower); }
    // The steps of the services' start. An empty step runs the real service
    // (the cloud save's start is the held cloud save's; ads have none); a step
    // given a `done` action must queue it on the main thread once, whatever
    // the outcome.
    struct ServiceSteps {
        std::function<void()> cloudSave;
        std::function<void(Action done)> hostedServices;
        std::function<void(Action done)> remoteConfig;
        std::function<void()> ads;
        std::function<void()> analytics;
        std::function<void()> crashReports;
        std::function<void()> refreshRemoteConfig;
    };
    void SetServiceSteps(ServiceSteps steps) { services_ = std::move(steps); }
    // The cloud save (a floor above), alive while `life` is; none: no cloud save.
    void SetCloudSave(ICloudSaveRequests* cloud, std::weak_ptr<const bool> life);
    [[nodiscard]] ICloudSaveRequests* CloudSave() const;
    // Ids of the standard tracks and the cars that cost coins (the new-installation test).
    struct PaidItems {
        std::vector<std::string> tracks;
        std::vector<std::string> cars;
    };
    // Where they come from (the catalogue, a floor above); none: every installation counts as new.
    void SetPaidItemsSource(std::function<PaidItems()> source) { paidItems_ = std::move(source); }

private:
    void ModifyCoins(std::int64_t change);
    void StartAfterHostedServices();
    void ShowNextMessage();
    engine::Routine NextFrameRoutine(Action action);

    static inline engine::Event<std::optional<std::int32_t>> onCoinsUpdated;
    static inline engine::Event<> onTracksUpdated;
    static inline engine::Event<> onCarsUpdated;

    std::deque<engine::Message> messagesQueue;
    bool displayingMessage = false;
    bool initialized = false;
    bool displayMessages = false;
    bool saveAtExit = false;
    std::int32_t gamesInSession = 0;
    MessageShower messageShower_;
    ServiceSteps services_;
    std::function<PaidItems()> paidItems_;
    ICloudSaveRequests* cloudSave_ = nullptr;
    std::weak_ptr<const bool> cloudSaveLife_;
    SaveRetry saveRetry;
};

}  // namespace game
