#pragma once
// The one slot type: where the game keeps the one object of a kind that is
// reached through a static Instance(). Set puts an object in (borrowed, or
// owned when handed over as a unique_ptr), Reset empties it, Get reads it;
// GetOrMake makes the object on first use when nothing was put in. Tests put
// in their fakes the same way. An engine object in the slot is read as
// empty once it is freed. Safe from any thread.
#include <memory>
#include <mutex>
#include <type_traits>
#include <utility>

#include "engine/core/Object.h"

namespace game {

template <class T>
class Slot {
public:
    [[nodiscard]] static T* Get() {
        std::lock_guard lock(mutex_);
        return Current();
    }

    static void Set(T& object) {
        std::unique_ptr<T> dropped;
        std::lock_guard lock(mutex_);
        dropped = std::move(owned_);
        Hold(&object);
    }

    static void Set(std::unique_ptr<T> object) {
        std::unique_ptr<T> dropped;
        std::lock_guard lock(mutex_);
        dropped = std::exchange(owned_, std::move(object));
        Hold(owned_.get());
    }

    static void Reset() {
        std::unique_ptr<T> dropped;
        std::lock_guard lock(mutex_);
        dropped = std::move(owned_);
        Hold(nullptr);
    }

    // Empties the slot only if it still holds `object`.
    static void Reset(const T& object) {
        std::unique_ptr<T> dropped;
        std::lock_guard lock(mutex_);
        if (object_ != &object) return;
        dropped = std::move(owned_);
        Hold(nullptr);
    }

    template <class Make>
    static T& GetOrMake(Make&& make) {
        std::lock_guard lock(mutex_);
        if (T* current = Current()) return *current;
        owned_ = make();
        Hold(owned_.get());
        return *owned_;
    }

private:
    static T* Current() {
        if constexpr (std::is_base_of_v<engine::Object, T>) {
            if (life_.expired()) return nullptr;
        }
        return object_;
    }

    static void Hold(T* object) {
        object_ = object;
        if constexpr (std::is_base_of_v<engine::Object, T>) {
            life_ = object != nullptr ? object->LifeToken() : std::weak_ptr<const bool>{};
        }
    }

    static inline std::mutex mutex_;
    static inline T* object_ = nullptr;
    static inline std::unique_ptr<T> owned_;
    static inline std::weak_ptr<const bool> life_;
};

}  // namespace game
