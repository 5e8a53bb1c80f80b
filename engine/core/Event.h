#pragma once
// Multicast event. Listeners may subscribe or unsubscribe while the event is
// being raised: a listener removed mid-raise is not called afterwards, one
// added mid-raise is first called on the next raise, and no other listener
// is skipped or called twice. Main-thread only.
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
class Event {
public:
    using Handler = std::function<void(Args...)>;
    using Id = std::uint64_t;

    Event() : state_(std::make_shared<State>()) {}
    Event(const Event&) = delete;
    Event& operator=(const Event&) = delete;

    Id Add(Handler handler) {
        const Id id = ++state_->nextId;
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

    [[nodiscard]] bool HasListeners() const {
        for (const auto& slot : state_->slots) {
            if (slot.handler) return true;
        }
        return false;
    }

    void Clear() {
        if (state_->raising > 0) {
            for (auto& slot : state_->slots) slot.handler = nullptr;
            state_->dirty = true;
        } else {
            state_->slots.clear();
        }
    }

    void Raise(Args... args) {
        // Keep the state alive even if a listener destroys the event's owner.
        std::shared_ptr<State> keep = state_;
        State& s = *keep;
        const std::size_t count = s.slots.size();
        ++s.raising;
        for (std::size_t i = 0; i < count && i < s.slots.size(); ++i) {
            if (!s.slots[i].handler) continue;
            Handler copy = s.slots[i].handler;  // the handler may remove itself
            copy(args...);
        }
        if (--s.raising == 0 && s.dirty) {
            std::erase_if(s.slots, [](const Slot& slot) { return !slot.handler; });
            s.dirty = false;
        }
    }

private:
    struct Slot {
        Id id;
        Handler handler;
    };
    struct State {
        std::vector<Slot> slots;
        Id nextId = 0;
        int raising = 0;
        bool dirty = false;
    };

    static void RemoveFrom(State& s, Id id) {
        for (std::size_t i = 0; i < s.slots.size(); ++i) {
            if (s.slots[i].id == id) {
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

}  // namespace engine
