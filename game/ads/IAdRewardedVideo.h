#pragma once
// A video that pays a reward when watched to the end: the reward arrives before the close.
#include "game/ads/IAdUnit.h"

namespace game {

class IAdRewardedVideo : public IAdUnit {
public:
    virtual AdEventSink& OnAdRewarded() = 0;
};

}  // namespace game
