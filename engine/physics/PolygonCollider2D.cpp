/*
 * Holds a polygon's outline and hands out its convex pieces, split again on the first request
 * after ShapeVersion has moved on since the last split.
 */
#include "engine/physics/PolygonCollider2D.h"

#include "engine/physics/ConvexParts.h"

namespace engine {

void PolygonCollider2D::SetPoints(std::vector<Vec2> points) {
    points_ = std::move(points);
    ShapeChanged();
}

const std::vector<std::vector<Vec2>>& PolygonCollider2D::ConvexParts() const {
    if (builtFor_ != ShapeVersion()) {
        builtFor_ = ShapeVersion();
        std::vector<Vec2> shifted = points_;
        for (Vec2& p : shifted) p += Offset();
        parts_ = SplitConvex(shifted);
    }
    return parts_;
}

}  // namespace engine
