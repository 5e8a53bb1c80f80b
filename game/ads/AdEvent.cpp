/*
 * Hands ad events to the main thread; the queued call shares ownership of the events, keeping them
 * alive until raised.
 */
#include "game/ads/AdEvent.h"

#include "game/services/MainThread.h"

namespace game {

void PostAdEvent(const std::shared_ptr<AdUnitEvents>& events, AdEvent AdUnitEvents::*event, const void* sender,
                 AdEventArgs args) {
    if (!((*events).*event).HasListeners()) return;
    MainThread::Post([events, event, sender, args = std::move(args)] { ((*events).*event).Raise(sender, args); });
}

}  // namespace game
