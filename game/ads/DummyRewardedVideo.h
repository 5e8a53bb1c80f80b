#pragma once
// A rewarded video without any ad network: available 7 times in 10, shown as
// the placeholder panel with "Reward" (reward, then close) and "Close".
#include "game/ads/IAdRewardedVideo.h"
#include "game/ads/PlaceholderAdFacade.h"

namespace game {

class DummyRewardedVideo : public PlaceholderAdFacade<IAdRewardedVideo> {
public:
    DummyRewardedVideo() : PlaceholderAdFacade(true) {}

    AdEventSink& OnAdRewarded() override { return unit_.Events().rewarded; }
};

}  // namespace game
