#pragma once
// One cubic Bezier segment of a lane with its arc-length table, so that a
// length fraction maps to a curve parameter (even spacing of lane points).
#include <array>

#include "engine/core/Math.h"

namespace game {

class PathCurve {
public:
    static constexpr int len = 100;  // intervals of the arc-length table

    // Argument order: start, end, first control, second control.
    PathCurve(engine::Vec2 p1, engine::Vec2 p2, engine::Vec2 c1, engine::Vec2 c2);

    [[nodiscard]] float X(float t) const;
    [[nodiscard]] float Y(float t) const;
    // Parameter t at which the fraction u (0..1, clamped) of the length is reached.
    [[nodiscard]] float Map(float u) const;
    // Point at length fraction u.
    [[nodiscard]] engine::Vec2 GetPosition(float u) const;
    // Direction of travel at length fraction u (not normalized).
    [[nodiscard]] engine::Vec2 GetDirection(float u) const;
    [[nodiscard]] float GetLength() const { return length; }
    [[nodiscard]] engine::Vec2 GetP1() const { return p1; }
    [[nodiscard]] engine::Vec2 GetP2() const { return p2; }
    [[nodiscard]] engine::Vec2 GetC1() const { return c1; }
    [[nodiscard]] engine::Vec2 GetC2() const { return c2; }
    [[nodiscard]] const std::array<float, len + 1>& ArcLengths() const { return arcLengths; }

private:
    engine::Vec2 p1;
    engine::Vec2 p2;
    engine::Vec2 c1;
    engine::Vec2 c2;
    std::array<float, len + 1> arcLengths{};
    float length = 0.0f;
};

}  // namespace game
