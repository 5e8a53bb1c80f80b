#pragma once
// What both placeholder units share: no loading events, and the rest of the
// unit interface answered by one PlaceholderUnit.
#include "game/ads/PlaceholderUnit.h"

namespace game {

template <class Interface>
class PlaceholderAdFacade : public Interface {
public:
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

protected:
    explicit PlaceholderAdFacade(bool rewarded) : unit_(rewarded, this) {}

    PlaceholderUnit unit_;
};

}  // namespace game
