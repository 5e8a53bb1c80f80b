#pragma once
// The events of an ad unit: the game's one event type, whose handlers take
// the sender and the event's arguments and run on the main thread. Whether
// anyone listens can be asked from any thread, so the network's thread posts
// nothing for an event that nobody listens to.
#include <memory>
#include <optional>

#include "engine/core/Event.h"
#include "platform/ads/AdTypes.h"

namespace game {

struct AdEventArgs {
    std::optional<platform::ads::AdError> error;  // failed to load, failed to show
    std::optional<platform::ads::Reward> reward;  // rewarded
};

// The unit raises; listeners subscribe to the sink (an absent one for an
// event the unit does not have: EventSink::Absent()).
using AdEvent = engine::Event<const void*, const AdEventArgs&>;
using AdEventSink = engine::EventSink<const void*, const AdEventArgs&>;

// The events every unit has (placeholders leave loaded and failed-to-load absent).
struct AdUnitEvents {
    AdEvent loaded;
    AdEvent failedToLoad;
    AdEvent opened;
    AdEvent rewarded;
    AdEvent closed;
};

// Any thread: when `event` has listeners now, queues its raise on the main
// thread (the listeners of that moment get it); otherwise posts nothing.
void PostAdEvent(const std::shared_ptr<AdUnitEvents>& events, AdEvent AdUnitEvents::*event, const void* sender,
                 AdEventArgs args = {});

}  // namespace game
