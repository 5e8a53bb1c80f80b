#pragma once
// A shape on an object for contacts and point queries. A solid collider
// reports collision enters; a trigger reports trigger enters and exits and
// never a collision. The flag may change at any time: the switch takes effect
// at the next physics step, and contacts that existed start over (a trigger
// made solid while it overlaps a body collides with it).
//
// A collider belongs to the nearest live Rigidbody2D on its object or above
// it; without one it is a fixed collider that still follows its transform.
// Two fixed colliders never report contacts with each other.
#include <cstdint>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace engine {

class Rigidbody2D;

class Collider2D : public Component {
public:
    Collider2D();

    [[nodiscard]] bool IsTrigger() const { return isTrigger_; }
    void SetIsTrigger(bool trigger) { isTrigger_ = trigger; }

    // Shifts the shape in the object's local space.
    [[nodiscard]] Vec2 Offset() const { return offset_; }
    void SetOffset(Vec2 offset);

    // The body this collider moves with, or null.
    [[nodiscard]] Rigidbody2D* AttachedRigidbody() const;
    // Whether the world point lies inside the shape as it is now.
    [[nodiscard]] bool OverlapPoint(Vec2 worldPoint) const;

    // Creation order: the order in which queries return colliders.
    [[nodiscard]] std::uint64_t Serial() const { return serial_; }

    // The shape as convex pieces of at most eight points each, in the
    // object's local space (offset included).
    [[nodiscard]] virtual const std::vector<std::vector<Vec2>>& ConvexParts() const = 0;
    // Changes whenever the shape changes.
    [[nodiscard]] std::uint32_t ShapeVersion() const { return shapeVersion_; }

protected:
    void ShapeChanged() { ++shapeVersion_; }

private:
    std::uint64_t serial_;
    std::uint32_t shapeVersion_ = 0;
    Vec2 offset_;
    bool isTrigger_ = false;
};

}  // namespace engine
