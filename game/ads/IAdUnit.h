#pragma once
// What the ad pacing needs of any ad slot: its events, three queries on its
// status, a request to prepare an ad and a show of a prepared one.
#include "game/ads/AdEvent.h"

namespace game {

class IAdUnit {
public:
    virtual ~IAdUnit() = default;

    virtual AdEventSink& OnAdLoaded() = 0;
    virtual AdEventSink& OnAdFailedToLoad() = 0;
    virtual AdEventSink& OnAdOpened() = 0;
    virtual AdEventSink& OnAdClosed() = 0;

    [[nodiscard]] virtual bool IsLoading() const = 0;
    [[nodiscard]] virtual bool IsReady() const = 0;
    // The unit finished its cycle (failed, shown or expired): the pacing moves on before requesting.
    [[nodiscard]] virtual bool IsDone() const = 0;
    // A unit that is loading or ready ignores it.
    virtual void Request() = 0;
    // Nothing at all (no status change, no event) unless ready.
    virtual void Show() = 0;
};

}  // namespace game
