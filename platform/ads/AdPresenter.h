#pragma once
// What puts a house ad on the screen. The network hands the presenter one
// session per showing; the presenter (main thread) reports what the player
// did and the network turns it into the ad's events on its own thread.
#include <memory>
#include <string>

#include "platform/ads/AdTypes.h"

namespace platform::ads {

class AdSession {
public:
    virtual ~AdSession() = default;
    // Each is delivered once; nothing is delivered after Dismissed or FailedToShow.
    virtual void Opened() = 0;
    virtual void EarnedReward(const Reward& reward) = 0;
    virtual void Dismissed() = 0;
    virtual void FailedToShow(const AdError& error) = 0;
};

class AdPresenter {
public:
    virtual ~AdPresenter() = default;
    // Main thread. The presenter keeps the session until the ad is gone.
    virtual void Present(AdFormat format, const std::string& adUnitId, std::shared_ptr<AdSession> session) = 0;
};

}  // namespace platform::ads
