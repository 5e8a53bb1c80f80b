#pragma once
// The events of an ad unit. Handlers take the sender and the event's
// arguments and run on the main thread; whether anyone listens can be asked
// from any thread, so the network's thread posts nothing for an event that
// nobody listens to.
#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <set>

#include "engine/core/Event.h"
#include "platform/ads/AdTypes.h"

namespace game {

struct AdEventArgs {
    std::optional<platform::ads::AdError> error;  // failed to load, failed to show
    std::optional<platform::ads::Reward> reward;  // rewarded
};

class AdEvent {
public:
    using Handler = std::function<void(const void* sender, const AdEventArgs& args)>;
    using Id = std::uint64_t;

    // An event the unit does not have: subscribing does nothing and it never fires.
    static AdEvent& Absent();

    // Main thread. Returns 0 for an absent event.
    Id Add(Handler handler);
    void Remove(Id id);
    // Any thread.
    [[nodiscard]] bool HasListeners() const { return listeners_.load() > 0; }
    // Main thread: the handlers subscribed now.
    void Raise(const void* sender, const AdEventArgs& args) { event_.Raise(sender, args); }

private:
    bool absent_ = false;
    engine::Event<const void*, const AdEventArgs&> event_;
    std::set<Id> ids_;
    std::atomic<int> listeners_{0};
};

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
