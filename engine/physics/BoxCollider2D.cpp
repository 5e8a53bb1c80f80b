/*
 * Turns a size and an offset into one four-corner piece, rebuilt on demand when the shape version
 * has moved on.
 */
#include "engine/physics/BoxCollider2D.h"

#include <cmath>

namespace engine {

BoxCollider2D::BoxCollider2D(Vec2 size) : size_(size) {}

void BoxCollider2D::SetSize(Vec2 size) {
    if (size == size_) return;
    size_ = size;
    ShapeChanged();
}

const std::vector<std::vector<Vec2>>& BoxCollider2D::ConvexParts() const {
    if (builtFor_ != ShapeVersion()) {
        builtFor_ = ShapeVersion();
        parts_.clear();
        // A negative size gives the same box: (-2, 1) yields half extents 1 and 0.5. A zero side
        // gives no piece.
        const float hx = std::fabs(size_.x) * 0.5f;
        const float hy = std::fabs(size_.y) * 0.5f;
        if (hx > 0.0f && hy > 0.0f) {
            const Vec2 o = Offset();
            parts_.push_back({o + Vec2{-hx, -hy}, o + Vec2{hx, -hy}, o + Vec2{hx, hy}, o + Vec2{-hx, hy}});
        }
    }
    return parts_;
}

}  // namespace engine
