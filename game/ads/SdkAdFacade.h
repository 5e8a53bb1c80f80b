#pragma once
// What both ad-network units share: every event and state of the unit
// interface answered by one SdkAdUnit (the level ad and the rewarded video
// differ only in their format and the reward event).
#include <string>
#include <utility>

#include "game/ads/SdkAdUnit.h"

namespace game {

template <class Interface>
class SdkAdFacade : public Interface {
public:
    AdEventSink& OnAdLoaded() override { return unit_.Events().loaded; }
    AdEventSink& OnAdFailedToLoad() override { return unit_.Events().failedToLoad; }
    AdEventSink& OnAdOpened() override { return unit_.Events().opened; }
    AdEventSink& OnAdClosed() override { return unit_.Events().closed; }
    [[nodiscard]] bool IsLoading() const override { return unit_.IsLoading(); }
    [[nodiscard]] bool IsReady() const override { return unit_.IsReady(); }
    [[nodiscard]] bool IsDone() const override { return unit_.IsDone(); }
    void Request() override { unit_.Request(); }
    void Show() override { unit_.Show(); }

    [[nodiscard]] const SdkAdUnit& Unit() const { return unit_; }

protected:
    SdkAdFacade(platform::ads::AdFormat format, std::string adUnitId, bool npa)
        : unit_(format, std::move(adUnitId), npa, this) {}

    SdkAdUnit unit_;
};

}  // namespace game
