#pragma once
// The level ad from the ad network (the house network of platform/ads).
#include <string>
#include <utility>

#include "game/ads/IAdInterstitial.h"
#include "game/ads/SdkAdFacade.h"

namespace game {

class AdmobInterstitial : public SdkAdFacade<IAdInterstitial> {
public:
    AdmobInterstitial(std::string adUnitId, bool npa)
        : SdkAdFacade(platform::ads::AdFormat::Interstitial, std::move(adUnitId), npa) {}
};

}  // namespace game
