/*
 * Carries one ad object from load to close and turns each step into a handler call on the
 * network's thread. LoadAd posts a delayed job that asks HouseAds for an answer; Show hands the
 * presenter a Session, whose reports are posted back as events. Jobs and sessions share the State,
 * not the ad object, so they can outlive it. Destroy only sets flags there, and Fire checks them
 * before it calls a handler.
 */
#include "platform/ads/FullScreenAd.h"

#include <atomic>
#include <mutex>

#include "platform/ads/HouseAds.h"

namespace platform::ads {

// The mutex guards the handlers alone; the flags are atomic because the main and network threads
// both use them.
struct FullScreenAd::State {
    AdFormat format;
    std::string adUnitId;
    std::mutex mutex;
    Handlers handlers;
    std::atomic<bool> loadStarted{false};
    std::atomic<bool> loaded{false};
    std::atomic<bool> shown{false};
    std::atomic<bool> destroyed{false};

    // Network thread: runs one handler unless the object was destroyed.
    template <typename Pick, typename... Args>
    void Fire(Pick pick, const Args&... args) {
        if (destroyed) return;
        // The handler is copied under the lock and called after it is released, so it may call
        // SetHandlers without a deadlock.
        std::function handler = [&] {
            std::lock_guard lock(mutex);
            return pick(handlers);
        }();
        if (handler) handler(args...);
    }
};

namespace {

using State = FullScreenAd::State;

// One showing: reports from the presenter become events on the network's thread, each once.
class Session : public AdSession {
public:
    explicit Session(std::shared_ptr<State> state) : state_(std::move(state)) {}

    void Opened() override {
        // The exchange lets only the first report through, and none once the showing has finished.
        if (finished_ || opened_.exchange(true)) return;
        HouseAds::Post([s = state_] {
            s->Fire([](const FullScreenAd::Handlers& h) { return h.opening; });
            s->Fire([](const FullScreenAd::Handlers& h) { return h.impression; });
        });
    }
    void EarnedReward(const Reward& reward) override {
        // A reward counts only for the rewarded format, once, and before the dismissal; a
        // presenter must report it before Dismissed.
        if (finished_ || state_->format != AdFormat::Rewarded || rewarded_.exchange(true)) return;
        HouseAds::Post([s = state_, reward] { s->Fire([](const FullScreenAd::Handlers& h) { return h.earnedReward; }, reward); });
    }
    void Dismissed() override {
        // Shares finished_ with FailedToShow, so whichever comes first ends the showing and the
        // other is dropped.
        if (finished_.exchange(true)) return;
        HouseAds::Post([s = state_] { s->Fire([](const FullScreenAd::Handlers& h) { return h.closed; }); });
    }
    void FailedToShow(const AdError& error) override {
        if (finished_.exchange(true)) return;
        HouseAds::Post([s = state_, error] { s->Fire([](const FullScreenAd::Handlers& h) { return h.failedToShow; }, error); });
    }

private:
    std::shared_ptr<State> state_;
    std::atomic<bool> opened_{false};
    std::atomic<bool> rewarded_{false};
    std::atomic<bool> finished_{false};
};

}  // namespace

FullScreenAd::FullScreenAd(AdFormat format, std::string adUnitId) : state_(std::make_shared<State>()) {
    // Written before any job can see the state and only read afterwards, so format and adUnitId
    // need no lock.
    state_->format = format;
    state_->adUnitId = std::move(adUnitId);
}

FullScreenAd::~FullScreenAd() { Destroy(); }

void FullScreenAd::SetHandlers(Handlers handlers) {
    std::lock_guard lock(state_->mutex);
    state_->handlers = std::move(handlers);
}

void FullScreenAd::LoadAd(const AdRequest& request) {
    std::shared_ptr<State> s = state_;
    // The flag is not cleared again, so even after a failed load a retry needs a new ad object.
    if (s->loadStarted.exchange(true)) {
        HouseAds::Post([s] {
            s->Fire([](const Handlers& h) { return h.failedToLoad; },
                    AdError{AdError::InvalidRequest, "Ad object already loaded"});
        });
        return;
    }
    // The request carries the global configuration as it is now, as a real request does.
    SeenRequest seen{s->format, s->adUnitId, HouseAds::GetRequestConfiguration().tagForChildDirectedTreatment,
                     request.extras};
    // Posted ahead of the answer, so the request is on record before its result is decided, even
    // with a latency of 0.
    HouseAds::Post([seen = std::move(seen)]() mutable { HouseAds::Record(std::move(seen)); });
    const auto latency = std::chrono::milliseconds(std::max(0, HouseAds::Settings().latencyMs));
    HouseAds::Post(
        [s] {
            // Checked before Decide, so an ad destroyed while waiting uses up no random draw and
            // is not marked as loaded.
            if (s->destroyed) return;
            const HouseAds::LoadAnswer answer = HouseAds::Decide();
            if (answer.filled) {
                // Set before the event, so a handler that asks IsLoaded gets the new state.
                s->loaded = true;
                s->Fire([](const Handlers& h) { return h.loaded; });
            } else {
                s->Fire([](const Handlers& h) { return h.failedToLoad; }, answer.error);
            }
        },
        latency);
}

bool FullScreenAd::IsLoaded() const { return state_->loaded; }

void FullScreenAd::Show() {
    // The exchange uses up the loaded state, so a second Show finds false and returns.
    if (state_->destroyed || !state_->loaded.exchange(false)) return;
    state_->shown = true;
    auto session = std::make_shared<Session>(state_);
    if (std::shared_ptr<AdPresenter> presenter = HouseAds::Presenter()) {
        presenter->Present(state_->format, state_->adUnitId, session);
    } else {
        // Goes through the session so that the failure also arrives on the network's thread.
        session->FailedToShow({AdError::Internal, "Nothing can present the ad"});
    }
}

void FullScreenAd::Destroy() {
    state_->destroyed = true;
    state_->loaded = false;
}

FullScreenAd::Handlers FullScreenAd::HandlersForTests() const {
    std::lock_guard lock(state_->mutex);
    return state_->handlers;
}

AdFormat FullScreenAd::Format() const { return state_->format; }

const std::string& FullScreenAd::AdUnitId() const { return state_->adUnitId; }

}  // namespace platform::ads
