#pragma once
// What a collision enter reports to each of the two objects: the collider it
// touched, its own collider and where they touch (world points, at most two).
#include <array>

#include "engine/core/Math.h"

namespace engine {

class Collider2D;
class GameObject;
class Rigidbody2D;

struct ContactPoint2D {
    Vec2 point;                         // world position between the two surfaces
    Vec2 normal;                        // unit, from the other collider towards this one
    Collider2D* collider = nullptr;     // the other collider
    Collider2D* otherCollider = nullptr;  // this object's collider
    Rigidbody2D* rigidbody = nullptr;   // the other collider's body; null for a collider without one
};

struct Collision2D {
    Collider2D* collider = nullptr;       // the other collider
    Collider2D* otherCollider = nullptr;  // the receiving object's collider
    Rigidbody2D* rigidbody = nullptr;     // the other collider's body, or null
    std::array<ContactPoint2D, 2> contacts{};
    int contactCount = 0;

    [[nodiscard]] int ContactCount() const { return contactCount; }
    [[nodiscard]] const ContactPoint2D& GetContact(int index) const { return contacts.at(static_cast<std::size_t>(index)); }
    // The other object.
    [[nodiscard]] GameObject& gameObject() const;
};

}  // namespace engine
