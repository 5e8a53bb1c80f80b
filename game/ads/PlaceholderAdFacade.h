#pragma once
// What both placeholder units share: no loading events, and the rest of the
// unit interface answered by one PlaceholderUnit.
#include "game/ads/PlaceholderUnit.h"

namespace game {

template <class Interface>
class PlaceholderAdFacade : public Interface {
public:
    AdEventSink& OnAdLoaded() override { return AdEventSink::Absent(); }
    AdEventSink& OnAdFailedToLoad() override { return AdEventSink::Absent(); }
    AdEventSink& OnAdOpened() override { return unit_.Events().opened; }
    AdEventSink& OnAdClosed() override { return unit_.Events().closed; }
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
