#pragma once
// An ad object of the house network, as the SDK's interstitial and rewarded
// ads are: made for one ad unit id, loaded once with a request, shown at
// most once. Handlers are set before loading and run on the network's thread;
// a destroyed object raises nothing more.
#include <functional>
#include <memory>
#include <string>

#include "platform/ads/AdTypes.h"

namespace platform::ads {

class FullScreenAd {
public:
    struct Handlers {
        std::function<void()> loaded;
        std::function<void(const AdError&)> failedToLoad;
        std::function<void()> opening;
        std::function<void(const AdError&)> failedToShow;
        std::function<void()> closed;
        std::function<void()> impression;
        std::function<void(std::int64_t valueMicros)> paid;
        std::function<void(const Reward&)> earnedReward;  // rewarded ads only
    };

    FullScreenAd(AdFormat format, std::string adUnitId);
    ~FullScreenAd();
    FullScreenAd(const FullScreenAd&) = delete;
    FullScreenAd& operator=(const FullScreenAd&) = delete;

    void SetHandlers(Handlers handlers);
    // Main thread. A second load of the same object is refused (failed to load).
    void LoadAd(const AdRequest& request);
    // True from the loaded event until the ad is shown.
    [[nodiscard]] bool IsLoaded() const;
    // Main thread. Shows a loaded ad once; otherwise nothing.
    void Show();
    // No event follows once destroyed.
    void Destroy();

    // Tests: the handlers as set, to play a late callback of a real SDK.
    [[nodiscard]] Handlers HandlersForTests() const;

    [[nodiscard]] AdFormat Format() const;
    [[nodiscard]] const std::string& AdUnitId() const;

    struct State;

private:
    std::shared_ptr<State> state_;
};

class InterstitialAd : public FullScreenAd {
public:
    explicit InterstitialAd(std::string adUnitId) : FullScreenAd(AdFormat::Interstitial, std::move(adUnitId)) {}
};

class RewardedAd : public FullScreenAd {
public:
    explicit RewardedAd(std::string adUnitId) : FullScreenAd(AdFormat::Rewarded, std::move(adUnitId)) {}
};

}  // namespace platform::ads
