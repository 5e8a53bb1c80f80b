/*
 * Checks cubic curves that are driven by length instead of by their raw parameter. A PathCurve
 * keeps a table of arc lengths; Map looks a fraction of the length up in it and gives the curve
 * parameter, which GetPosition uses to place points evenly. The tests cover even spacing, the
 * ends, inputs outside 0 to 1 and a curve without length. The Bezier functions are checked against
 * a numeric derivative.
 */
#include <gtest/gtest.h>

#include "game/data/Bezier.h"
#include "game/data/PathCurve.h"

namespace game {
namespace {

using engine::Vec2;

// Controls at one and two thirds make the position linear in t, so the parameter and the share of
// the length agree.
PathCurve Straight(Vec2 a, Vec2 b) { return PathCurve(a, b, a + (b - a) / 3.0f, a + (b - a) * (2.0f / 3.0f)); }

TEST(PathCurve, StraightCurveHasItsLengthAndEvenPositions) {
    const PathCurve curve = Straight({0, 0}, {10, 0});
    EXPECT_NEAR(curve.GetLength(), 10.0f, 1e-4f);
    EXPECT_EQ(curve.ArcLengths()[0], 0.0f);
    // The table's entry at index len is the full length, so it holds one more entry than len.
    EXPECT_EQ(curve.ArcLengths()[PathCurve::len], curve.GetLength());
    const Vec2 mid = curve.GetPosition(0.5f);
    EXPECT_NEAR(mid.x, 5.0f, 1e-3f);
    EXPECT_NEAR(mid.y, 0.0f, 1e-6f);
    EXPECT_EQ(curve.GetP2(), (Vec2{10, 0}));
}

TEST(PathCurve, ConstructorTakesStartEndThenControls) {
    // Controls pulled far to one side: the curve bulges there, the ends stay put.
    const PathCurve curve({0, 0}, {4, 0}, {0, 3}, {4, 3});
    EXPECT_EQ(curve.X(0.0f), 0.0f);
    EXPECT_EQ(curve.Y(1.0f), 0.0f);
    EXPECT_NEAR(curve.Y(0.5f), 2.25f, 1e-5f);  // 3 * (3/8 + 3/8)
    EXPECT_GT(curve.GetLength(), 4.0f);
}

TEST(PathCurve, UnevenControlsStillGiveEvenSpacingByLength) {
    // Controls bunched at the start make t and length disagree; Map corrects it.
    const PathCurve curve({0, 0}, {9, 0}, {0.1f, 0}, {0.2f, 0});
    EXPECT_NEAR(curve.GetLength(), 9.0f, 1e-3f);
    for (float u : {0.1f, 0.25f, 0.5f, 0.9f}) {
        // Without the mapping, t = 0.5 would give x = 0.0375 + 0.075 + 1.125 = 1.24 instead of
        // 4.5.
        EXPECT_NEAR(curve.GetPosition(u).x, 9.0f * u, 0.02f) << u;
        EXPECT_NE(curve.Map(u), u);
    }
}

TEST(PathCurve, MapEndsAndTableEntries) {
    const PathCurve curve({0, 0}, {3, 2}, {1, 3}, {2, -1});
    EXPECT_EQ(curve.Map(0.0f), 0.0f);
    EXPECT_FLOAT_EQ(curve.Map(1.0f), 1.0f);
    const auto& table = curve.ArcLengths();
    for (int i : {1, 17, 50, 99}) {
        // A target exactly on entry i maps to i / 100.
        const float u = table[static_cast<std::size_t>(i)] / table[PathCurve::len];
        // Dividing and multiplying back can miss the entry by a rounding step, and the target
        // would then fall beside the entry instead of on it.
        if (u * table[PathCurve::len] != table[static_cast<std::size_t>(i)]) continue;  // not representable
        EXPECT_FLOAT_EQ(curve.Map(u), static_cast<float>(i) / 100.0f) << i;
    }
    // Between entries the parameter is interpolated and stays monotonic.
    float previous = -1.0f;
    for (int k = 0; k <= 1000; ++k) {
        const float t = curve.Map(static_cast<float>(k) / 1000.0f);
        // Equal neighbours are allowed; only a step back along the curve fails.
        EXPECT_GE(t, previous);
        previous = t;
    }
}

TEST(PathCurve, MapOutsideZeroToOneStaysOnTheCurve) {
    const PathCurve curve = Straight({0, 0}, {1, 0});
    EXPECT_EQ(curve.Map(-0.5f), 0.0f);
    EXPECT_FLOAT_EQ(curve.Map(1.5f), 1.0f);
}

TEST(PathCurve, CurveOfCoincidingPointsStaysOnThePoint) {
    // Float rounding of the Bernstein weights leaves a length of a few ulps.
    const PathCurve curve({2, 2}, {2, 2}, {2, 2}, {2, 2});
    EXPECT_LT(curve.GetLength(), 1e-4f);
    for (float u : {0.0f, 0.3f, 0.7f, 1.0f}) {
        const float t = curve.Map(u);
        // A division by the near-zero length could give NaN, which fails both range checks since
        // comparisons with NaN are false.
        EXPECT_GE(t, 0.0f);
        EXPECT_LE(t, 1.0f);
        EXPECT_NEAR(curve.GetPosition(u).x, 2.0f, 1e-5f);
        EXPECT_NEAR(curve.GetPosition(u).y, 2.0f, 1e-5f);
    }
}

TEST(Bezier, DerivativePointsAlongTheCurve) {
    const Vec2 p1{0, 0}, c1{1, 2}, c2{3, 2}, p2{4, 0};
    const float h = 1e-3f;
    for (float t : {0.1f, 0.5f, 0.8f}) {
        // A central difference over 2h approximates the slope; the wide tolerance absorbs the
        // float cancellation that a step this small brings.
        const Vec2 numeric = (BezierPoint(p1, c1, c2, p2, t + h) - BezierPoint(p1, c1, c2, p2, t - h)) / (2 * h);
        const Vec2 exact = BezierDerivative(p1, c1, c2, p2, t);
        EXPECT_NEAR(numeric.x, exact.x, 1e-2f);
        EXPECT_NEAR(numeric.y, exact.y, 1e-2f);
    }
    // At t = 0 the derivative reduces to three times the first control arm, here (3, 6).
    EXPECT_EQ(BezierDerivative(p1, c1, c2, p2, 0.0f), (c1 - p1) * 3.0f);
}

}  // namespace
}  // namespace game
