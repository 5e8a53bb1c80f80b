#pragma once
// The rewarded video from the ad network (the house network of platform/ads).
#include <string>
#include <utility>

#include "game/ads/IAdRewardedVideo.h"
#include "game/ads/SdkAdFacade.h"

namespace game {

class AdmobRewardedVideo : public SdkAdFacade<IAdRewardedVideo> {
public:
    AdmobRewardedVideo(std::string adUnitId, bool npa)
        : SdkAdFacade(platform::ads::AdFormat::Rewarded, std::move(adUnitId), npa) {}

    AdEventSink& OnAdRewarded() override { return unit_.Events().rewarded; }
};

}  // namespace game
