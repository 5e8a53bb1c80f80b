#pragma once
// The one live object of a class that the rest of the game reaches through a
// static Instance(), kept in its Slot. The first live one is the instance;
// one created while it lives destroys its own object; the instance is
// cleared when it is destroyed.
// A component derives from SingleInstance<Itself>, calls ClaimOrDestroy in
// Awake and Release in OnDestroy.
#include <memory>
#include <type_traits>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Object.h"
#include "game/core/Slot.h"

namespace game {

template <class T>
class SingleInstance {
public:
    // The instance, or null: never one whose object is already freed.
    [[nodiscard]] static T* Instance() { return Slot<T>::Get(); }

    // Makes self the instance unless another live one holds it.
    static bool Claim(T& self) {
        T* current = Instance();
        if (current != nullptr && current != &self && IsLive(*current)) return false;
        Slot<T>::Set(self);
        return true;
    }

    // For a component's Awake: claims, or destroys the component's own object
    // and returns false (the caller then stops setting up).
    static bool ClaimOrDestroy(T& self) {
        if (Claim(self)) return true;
        engine::GameObject::Destroy(self.gameObject());
        return false;
    }

    // Clears the instance only if it is still self.
    static void Release(const T& self) { Slot<T>::Reset(self); }

private:
    // An object already marked for destruction no longer counts as live.
    static bool IsLive(const T& object) {
        if constexpr (std::is_base_of_v<engine::Component, T>) {
            return !object.gameObject().IsDestroyed();
        } else {
            return true;
        }
    }
};

}  // namespace game
