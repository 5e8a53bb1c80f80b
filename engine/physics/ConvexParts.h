#pragma once
// Splits a simple polygon outline into convex pieces of at most maxPoints
// points each (counter-clockwise). Duplicate and collinear points are dropped;
// an outline with no area gives no pieces.
#include <vector>

#include "engine/core/Math.h"

namespace engine {

[[nodiscard]] std::vector<std::vector<Vec2>> SplitConvex(const std::vector<Vec2>& outline, int maxPoints = 8);
[[nodiscard]] float SignedArea(const std::vector<Vec2>& outline);

}  // namespace engine
