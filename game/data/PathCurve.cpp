/*
 * Measures a cubic Bezier once, in the constructor, as a running sum of 100 short chords. Map
 * inverts that table to turn a length fraction into a curve parameter, and GetPosition and
 * GetDirection go through it, while X and Y take the raw parameter.
 */
#include "game/data/PathCurve.h"

#include "game/data/Bezier.h"

namespace game {

PathCurve::PathCurve(engine::Vec2 p1_, engine::Vec2 p2_, engine::Vec2 c1_, engine::Vec2 c2_)
    : p1(p1_), p2(p2_), c1(c1_), c2(c2_) {
    arcLengths[0] = 0.0f;
    engine::Vec2 previous{X(0.0f), Y(0.0f)};
    float sum = 0.0f;
    for (int i = 1; i <= len; ++i) {
        // A float product, not i / len: the table keys are the float steps of 0.01.
        const float t = static_cast<float>(i) * 0.01f;
        const engine::Vec2 point{X(t), Y(t)};
        sum += engine::Vec2::Distance(previous, point);
        arcLengths[static_cast<std::size_t>(i)] = sum;
        previous = point;
    }
    length = sum;
}

float PathCurve::X(float t) const { return BezierCoord(p1.x, c1.x, c2.x, p2.x, t); }
float PathCurve::Y(float t) const { return BezierCoord(p1.y, c1.y, c2.y, p2.y, t); }

float PathCurve::Map(float u) const {
    // Outside 0..1 the search below would index before the table.
    u = engine::Clamp01(u);
    const float target = u * arcLengths[len];
    int low = 0;
    int high = len;
    int index = 0;
    // Narrows down to the first entry not below target. The last index probed can be that entry or
    // the one just before it, which the step after the loop evens out.
    while (low < high) {
        index = low + (high - low) / 2;
        if (arcLengths[static_cast<std::size_t>(index)] < target) {
            low = index + 1;
        } else {
            high = index;
        }
    }
    if (arcLengths[static_cast<std::size_t>(index)] > target) --index;
    const float before = arcLengths[static_cast<std::size_t>(index)];
    // An exact hit returns here, which also covers a curve of no length. Past this line before <
    // target <= after, so the division below cannot be by zero.
    if (before == target) return static_cast<float>(index) / static_cast<float>(len);
    const float after = arcLengths[static_cast<std::size_t>(index) + 1];
    // Linear between two entries: target 3.0 between 2.9 at index 40 and 3.1 at index 41 gives (40
    // + 0.5) / 100 = 0.405.
    return (static_cast<float>(index) + (target - before) / (after - before)) / static_cast<float>(len);
}

engine::Vec2 PathCurve::GetPosition(float u) const {
    const float t = Map(u);
    return {X(t), Y(t)};
}

engine::Vec2 PathCurve::GetDirection(float u) const { return BezierDerivative(p1, c1, c2, p2, Map(u)); }

}  // namespace game
