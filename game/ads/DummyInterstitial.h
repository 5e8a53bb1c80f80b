#pragma once
// A level ad without any ad network: available 7 times in 10, shown as the plain placeholder panel.
#include "game/ads/IAdInterstitial.h"
#include "game/ads/PlaceholderUnit.h"

namespace game {

class DummyInterstitial : public IAdInterstitial {
public:
    DummyInterstitial() : unit_(false, this) {}

    AdEvent& OnAdLoaded() override { return AdEvent::Absent(); }
    AdEvent& OnAdFailedToLoad() override { return AdEvent::Absent(); }
    AdEvent& OnAdOpened() override { return unit_.Events().opened; }
    AdEvent& OnAdClosed() override { return unit_.Events().closed; }
    [[nodiscard]] bool IsLoading() const override { return false; }
    [[nodiscard]] bool IsReady() const override { return unit_.IsReady(); }
    [[nodiscard]] bool IsDone() const override { return unit_.IsDone(); }
    void Request() override { unit_.Request(); }
    void Show() override { unit_.Show(); }

    [[nodiscard]] PlaceholderUnit::Status GetStatus() const { return unit_.GetStatus(); }

private:
    PlaceholderUnit unit_;
};

}  // namespace game
