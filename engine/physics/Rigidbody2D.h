#pragma once
// Makes its object (and the colliders on it and below it, up to the next
// body) one moving body for physics. Bodies follow their transforms: the game
// moves an object by setting its position and rotation, and physics only
// reports the contacts that result; it never pushes a body.
#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace engine {

class Rigidbody2D : public Component {
public:
    // Where the last physics step saw the body (world).
    [[nodiscard]] Vec2 Position() const { return position_; }
    [[nodiscard]] float Rotation() const { return rotation_; }

private:
    friend class PhysicsSystem;
    Vec2 position_;
    float rotation_ = 0.0f;
};

}  // namespace engine
