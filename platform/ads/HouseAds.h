#pragma once
// The house ad network: an in-process stand-in for a mobile ads SDK. It has
// the SDK's shape (start with a completion, a global request configuration,
// ad objects per unit id that load with a request and show), answers loads
// after a latency with an ad, no fill or a failure as its settings say, and
// delivers every event on its own thread. What it shows is drawn by the
// presenter the game installs.
#include <chrono>
#include <functional>
#include <memory>
#include <vector>

#include "platform/ads/AdPresenter.h"
#include "platform/ads/AdTypes.h"

namespace platform::ads {

class HouseAds {
public:
    using Job = std::function<void()>;

    static constexpr std::chrono::milliseconds StartDelay{50};
    // Starts the network; onComplete runs on the network's thread once it is up, after StartDelay.
    static void Initialize(Job onComplete);
    [[nodiscard]] static bool IsInitialized();

    // Applies to every request built after the call.
    static void SetRequestConfiguration(const RequestConfiguration& configuration);
    [[nodiscard]] static RequestConfiguration GetRequestConfiguration();

    static void Configure(const NetworkSettings& settings);
    [[nodiscard]] static NetworkSettings Settings();

    // Null: shows fail with an internal error.
    static void SetPresenter(std::shared_ptr<AdPresenter> presenter);
    [[nodiscard]] static std::shared_ptr<AdPresenter> Presenter();

    // Every load request that reached the network, in order.
    [[nodiscard]] static std::vector<SeenRequest> SeenRequests();

    // Runs a job on the network's thread after a delay (jobs due at the same time run in posting order).
    static void Post(Job job, std::chrono::milliseconds delay = std::chrono::milliseconds(0));
    // Blocks until every job posted so far, delayed ones included, has run.
    static void WaitIdle();
    [[nodiscard]] static bool OnNetworkThread();

    // Tests: back to a network that was never started, with default settings and no presenter.
    static void ResetForTests();

    // The network's side of a load: answers after the latency (used by the ad objects).
    struct LoadAnswer {
        bool filled = false;
        AdError error;
    };
    static LoadAnswer Decide();
    static void Record(SeenRequest request);
};

}  // namespace platform::ads
