#pragma once
// A polygon given by its outline in the object's local space, convex or not.
// Outlines that are not convex, or have more than eight points, are split into
// convex pieces; contacts are still reported once per collider.
#include "engine/physics/Collider2D.h"

namespace engine {

class PolygonCollider2D : public Collider2D {
public:
    PolygonCollider2D() = default;
    explicit PolygonCollider2D(std::vector<Vec2> points) { SetPoints(std::move(points)); }

    [[nodiscard]] const std::vector<Vec2>& Points() const { return points_; }
    // Fewer than three distinct points make an empty shape, which touches nothing.
    void SetPoints(std::vector<Vec2> points);

    [[nodiscard]] const std::vector<std::vector<Vec2>>& ConvexParts() const override;

private:
    std::vector<Vec2> points_;
    mutable std::vector<std::vector<Vec2>> parts_;
    mutable std::uint32_t builtFor_ = ~0u;
};

}  // namespace engine
