#pragma once
// The level ad from the ad network (the house network of platform/ads).
#include <string>

#include "game/ads/IAdInterstitial.h"
#include "game/ads/SdkAdUnit.h"

namespace game {

class AdmobInterstitial : public IAdInterstitial {
public:
    AdmobInterstitial(std::string adUnitId, bool npa)
        : unit_(platform::ads::AdFormat::Interstitial, std::move(adUnitId), npa, this) {}

    AdEvent& OnAdLoaded() override { return unit_.Events().loaded; }
    AdEvent& OnAdFailedToLoad() override { return unit_.Events().failedToLoad; }
    AdEvent& OnAdOpened() override { return unit_.Events().opened; }
    AdEvent& OnAdClosed() override { return unit_.Events().closed; }
    [[nodiscard]] bool IsLoading() const override { return unit_.IsLoading(); }
    [[nodiscard]] bool IsReady() const override { return unit_.IsReady(); }
    [[nodiscard]] bool IsDone() const override { return unit_.IsDone(); }
    void Request() override { unit_.Request(); }
    void Show() override { unit_.Show(); }

    [[nodiscard]] const SdkAdUnit& Unit() const { return unit_; }

private:
    SdkAdUnit unit_;
};

}  // namespace game
