#pragma once
// Turning a lane's splines into curves and the curves into the evenly spaced
// points cars drive on. Cars never evaluate curves: their progress along a
// lane is counted in these points.
#include <cstddef>
#include <vector>

#include "engine/core/Math.h"
#include "game/data/PathCurve.h"

namespace game {

// One control point of a spline, in world coordinates.
struct SplinePoint {
    engine::Vec2 position;
    engine::Vec2 preceding;  // control point on the side of the previous point
    engine::Vec2 following;  // control point on the side of the next point
};

struct Spline {
    std::vector<SplinePoint> points;  // in hierarchy order
    bool invertPath = false;          // drive the points in reverse order
};

// Points per unit on a screen narrower than the design ratio: the track is scaled
// down there, so lanes are sampled more densely to keep their point counts.
[[nodiscard]] int AdjustedPathAccuracy(int pathAccuracy, float screenRatio, float designRatio);

// The curves of a lane, spline after spline; each spline's first curve starts
// where the previous curve ended, even across splines.
[[nodiscard]] std::vector<PathCurve> BuildCurves(const std::vector<Spline>& splines);

// The lane polyline: every curve gives ceil(length * accuracy) + 1 points, the
// first of which replaces the last point of the curve before.
[[nodiscard]] std::vector<engine::Vec2> SampleCurves(const std::vector<PathCurve>& curves, int pathAccuracy);

// Progress rounded to a point index, halves to even.
[[nodiscard]] int RoundProgress(float progress);
// Point at progress; beyond the end the last point (the lane must have points).
[[nodiscard]] engine::Vec2 PointAtProgress(const std::vector<engine::Vec2>& points, float progress);
[[nodiscard]] bool IsPastEnd(std::size_t pointCount, float progress);
// Whole points by which progress runs past the end: the progress on the next lane.
[[nodiscard]] int OffsetPastEnd(std::size_t pointCount, float progress);

}  // namespace game
