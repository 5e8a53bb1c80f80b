/*
 * Turns splines into a chain of curves, and that chain into one list of points. BuildCurves feeds
 * SampleCurves, whose list the progress functions then index, so progress is a fractional position
 * in that list and not a length. Nothing is kept between calls.
 */
#include "game/data/LaneSampling.h"

#include <algorithm>
#include <cmath>

namespace game {

int AdjustedPathAccuracy(int pathAccuracy, float screenRatio, float designRatio) {
    if (screenRatio <= 0.0f || designRatio <= 0.0f || screenRatio >= designRatio) return pathAccuracy;
    // The ratio is below 1 here, so dividing raises the density: accuracy 50 at screen ratio 0.45
    // and design ratio 0.5625 is 50 / 0.8 = 62.5, cut to 62.
    const float scaled = static_cast<float>(pathAccuracy) / (screenRatio / designRatio);
    return static_cast<int>(scaled);  // truncated toward zero
}

std::vector<PathCurve> BuildCurves(const std::vector<Spline>& splines) {
    std::vector<PathCurve> curves;
    for (const Spline& spline : splines) {
        if (spline.points.size() < 2) continue;
        std::vector<SplinePoint> points = spline.points;
        if (spline.invertPath) std::reverse(points.begin(), points.end());
        for (std::size_t i = 0; i + 1 < points.size(); ++i) {
            const SplinePoint& a = points[i];
            const SplinePoint& b = points[i + 1];
            const engine::Vec2 start = (i == 0 && !curves.empty()) ? curves.back().GetP2() : a.position;
            // Reversing the points does not swap their handles, so on an inverted spline the
            // preceding handle is the one that leads onward.
            const engine::Vec2 first = spline.invertPath ? a.preceding : a.following;
            const engine::Vec2 second = spline.invertPath ? b.following : b.preceding;
            curves.emplace_back(start, b.position, first, second);
        }
    }
    return curves;
}

std::vector<engine::Vec2> SampleCurves(const std::vector<PathCurve>& curves, int pathAccuracy) {
    std::vector<engine::Vec2> points;
    for (std::size_t i = 0; i < curves.size(); ++i) {
        const PathCurve& curve = curves[i];
        // The last point of the curve before is dropped because this curve adds its own start: two
        // curves of length 0.99 at accuracy 50 give 51 + 50 = 101 points.
        if (i > 0 && !points.empty()) points.pop_back();
        const float a = std::ceil(curve.GetLength() * static_cast<float>(pathAccuracy));
        if (!(a > 0.0f)) {
            // A curve of no length is a single point (0 / 0 would be no point at all).
            points.push_back(curve.GetP1());
            continue;
        }
        const int steps = static_cast<int>(a);
        points.reserve(points.size() + static_cast<std::size_t>(steps) + 1);
        // Dividing by the rounded-up count makes the last fraction exactly 1, so the curve's end
        // is included.
        for (int c = 0; c <= steps; ++c) points.push_back(curve.GetPosition(static_cast<float>(c) / a));
    }
    return points;
}

int RoundProgress(float progress) { return static_cast<int>(std::nearbyint(progress)); }

engine::Vec2 PointAtProgress(const std::vector<engine::Vec2>& points, float progress) {
    int k = RoundProgress(progress);
    const int last = static_cast<int>(points.size()) - 1;
    if (k > last) k = last;
    if (k < 0) k = 0;  // progress never runs backwards; keep a bad value inside the list
    return points[static_cast<std::size_t>(k)];
}

// With 101 points, progress 100.4 rounds to 100 and is still on the lane, while 100.6 rounds to
// 101 and is past it.
bool IsPastEnd(std::size_t pointCount, float progress) {
    return RoundProgress(progress) >= static_cast<int>(pointCount);
}

// Rounds just as IsPastEnd does, so the first progress past the end gives 0, the next lane's first
// point; it is negative while still on the lane.
int OffsetPastEnd(std::size_t pointCount, float progress) {
    return RoundProgress(progress) - static_cast<int>(pointCount);
}

}  // namespace game
