#pragma once
// Cubic Bezier evaluation in 32-bit floats: p1 start, c1 control leaving p1,
// c2 control entering p2, p2 end.
#include "engine/core/Math.h"

namespace game {

[[nodiscard]] inline float BezierCoord(float p1, float c1, float c2, float p2, float t) {
    const float s = 1.0f - t;
    return s * s * s * p1 + 3.0f * s * s * t * c1 + 3.0f * t * t * s * c2 + t * t * t * p2;
}

[[nodiscard]] inline engine::Vec2 BezierPoint(engine::Vec2 p1, engine::Vec2 c1, engine::Vec2 c2,
                                              engine::Vec2 p2, float t) {
    return {BezierCoord(p1.x, c1.x, c2.x, p2.x, t), BezierCoord(p1.y, c1.y, c2.y, p2.y, t)};
}

// First derivative with respect to t (the direction of travel).
[[nodiscard]] inline engine::Vec2 BezierDerivative(engine::Vec2 p1, engine::Vec2 c1, engine::Vec2 c2,
                                                   engine::Vec2 p2, float t) {
    const float s = 1.0f - t;
    return (c1 - p1) * (3.0f * s * s) + (c2 - c1) * (6.0f * s * t) + (p2 - c2) * (3.0f * t * t);
}

}  // namespace game
