/*
 * Counts listeners beside the event itself, so PostAdEvent can skip the main-thread queue when
 * nobody listens.
 */
#include "game/ads/AdEvent.h"

#include "game/services/MainThread.h"

namespace game {

AdEvent& AdEvent::Absent() {
    static AdEvent* absent = [] {
        auto* e = new AdEvent;
        e->absent_ = true;
        return e;
    }();
    return *absent;
}

AdEvent::Id AdEvent::Add(Handler handler) {
    if (absent_ || !handler) return 0;
    const Id id = event_.Add(std::move(handler));
    ids_.insert(id);
    ++listeners_;
    return id;
}

void AdEvent::Remove(Id id) {
    // An id that is unknown or already removed must not lower the count.
    if (ids_.erase(id) == 0) return;
    event_.Remove(id);
    --listeners_;
}

void PostAdEvent(const std::shared_ptr<AdUnitEvents>& events, AdEvent AdUnitEvents::*event, const void* sender,
                 AdEventArgs args) {
    if (!((*events).*event).HasListeners()) return;
    // The captured events pointer keeps the event alive until the queued call runs.
    MainThread::Post([events, event, sender, args = std::move(args)] { ((*events).*event).Raise(sender, args); });
}

}  // namespace game
