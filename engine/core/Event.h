#pragma once
// Multicast event, in two halves: the owner keeps the Event and raises it;
// everyone else gets its EventSink and subscribes. Listeners may subscribe
// or unsubscribe while the event is being raised: a listener removed
// mid-raise is not called afterwards, one added mid-raise is first called on the next raise, and no other listener
// is skipped or called twice. Main-thread only, except HasListeners.
#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

namespace engine {

// Unsubscribes when destroyed; safe if the event is gone first.
class Subscription {
public:
    Subscription() = default;
    Subscription(std::weak_ptr<void> owner, std::function<void()> cancel)
        : owner_(std::move(owner)), cancel_(std::move(cancel)) {}
    Subscription(Subscription&& other) noexcept { *this = std::move(other); }
    Subscription& operator=(Subscription&& other) noexcept {
        if (this != &other) {
            Reset();
            owner_ = std::move(other.owner_);
            cancel_ = std::move(other.cancel_);
            other.cancel_ = nullptr;
        }
        return *this;
    }
    Subscription(const Subscription&) = delete;
    Subscription& operator=(const Subscription&) = delete;
    ~Subscription() { Reset(); }

    void Reset() {
        if (cancel_ && !owner_.expired()) cancel_();
        cancel_ = nullptr;
        owner_.reset();
    }
    [[nodiscard]] bool Active() const { return cancel_ && !owner_.expired(); }

private:
    std::weak_ptr<void> owner_;
    std::function<void()> cancel_;
};

template <typename... Args>
class Event;

// The side of an event that others see: subscribe and unsubscribe, ask
// whether anyone listens (from any thread). Only the owner raises.
template <typename... Args>
class EventSink {
public:
    using Handler = std::function<void(Args...)>;
    using Id = std::uint64_t;

    EventSink(const EventSink&) = delete;
    EventSink& operator=(const EventSink&) = delete;

    // An event a source does not have: Add keeps nothing and returns 0; it never fires.
    [[nodiscard]] static EventSink& Absent() {
        static EventSink* absent = [] {
            EventSink* e = new Event<Args...>;
            e->state_->absent = true;
            return e;
        }();
        return *absent;
    }

    Id Add(Handler handler) {
        if (state_->absent) return 0;
        const Id id = ++state_->nextId;
        if (handler) ++state_->listeners;
        state_->slots.push_back({id, std::move(handler)});
        return id;
    }

    void Remove(Id id) { RemoveFrom(*state_, id); }

    [[nodiscard]] Subscription Subscribe(Handler handler) {
        const Id id = Add(std::move(handler));
        std::weak_ptr<State> weak = state_;
        return Subscription(weak, [weak, id] {
            if (auto s = weak.lock()) RemoveFrom(*s, id);
        });
    }

    // Any thread: a worker may skip posting an event nobody listens to.
    [[nodiscard]] bool HasListeners() const { return state_->listeners.load() > 0; }

protected:
    EventSink() : state_(std::make_shared<State>()) {}
    ~EventSink() = default;

    struct Slot {
        Id id;
        Handler handler;
    };
    struct State {
        std::vector<Slot> slots;
        Id nextId = 0;
        int raising = 0;
        bool dirty = false;
        bool absent = false;
        std::atomic<int> listeners{0};
    };

    static void RemoveFrom(State& s, Id id) {
        for (std::size_t i = 0; i < s.slots.size(); ++i) {
            if (s.slots[i].id == id) {
                if (s.slots[i].handler) --s.listeners;
                if (s.raising > 0) {
                    s.slots[i].handler = nullptr;
                    s.dirty = true;
                } else {
                    s.slots.erase(s.slots.begin() + static_cast<std::ptrdiff_t>(i));
                }
                return;
            }
        }
    }

    std::shared_ptr<State> state_;
};

// The owner's side: raises, clears, and hands out its sink.
template <typename... Args>
class Event : public EventSink<Args...> {
    using Base = EventSink<Args...>;
    using typename Base::Slot;
    using typename Base::State;

public:
    Event() = default;

    [[nodiscard]] Base& Sink() { return *this; }

    void Clear() {
        State& s = *this->state_;
        s.listeners = 0;
        if (s.raising > 0) {
            for (auto& slot : s.slots) slot.handler = nullptr;
            s.dirty = true;
        } else {
            s.slots.clear();
        }
    }

    void Raise(Args... args) {
        // Keep the state alive even if a listener destroys the event's owner.
        std::shared_ptr<State> keep = this->state_;
        State& s = *keep;
        const std::size_t count = s.slots.size();
        ++s.raising;
        for (std::size_t i = 0; i < count && i < s.slots.size(); ++i) {
            if (!s.slots[i].handler) continue;
            typename Base::Handler copy = s.slots[i].handler;  // the handler may remove itself
            copy(args...);
        }
        if (--s.raising == 0 && s.dirty) {
            std::erase_if(s.slots, [](const Slot& slot) { return !slot.handler; });
            s.dirty = false;
        }
    }
};

}  // namespace engine
