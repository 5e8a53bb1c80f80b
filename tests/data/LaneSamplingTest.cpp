/*
 * Checks how a lane's splines become the row of points that cars drive along. BuildCurves turns
 * splines into joined curves, SampleCurves turns those into evenly spaced points, and the progress
 * functions treat a car's progress as an index into them. The helpers build straight splines with
 * known lengths so that the point counts can be worked out by hand. The last test covers how the
 * sampling density adapts to the screen ratio.
 */
#include <gtest/gtest.h>

#include "game/data/LaneSampling.h"

namespace game {
namespace {

using engine::Vec2;

// Both control points sit on the point itself; the order is position, preceding, following.
SplinePoint Corner(Vec2 p) { return {p, p, p}; }

// A straight spline along x with controls at thirds.
Spline Line(std::vector<float> xs, bool invert = false) {
    Spline s;
    s.invertPath = invert;
    for (std::size_t i = 0; i < xs.size(); ++i) {
        // An end point has no neighbour on one side, so that control stays on the point. For 0,
        // 0.99, 2.98 the middle point gets controls at 0.66 and about 1.653.
        const float before = i > 0 ? (xs[i] - xs[i - 1]) / 3.0f : 0.0f;
        const float after = i + 1 < xs.size() ? (xs[i + 1] - xs[i]) / 3.0f : 0.0f;
        s.points.push_back({{xs[i], 0}, {xs[i] - before, 0}, {xs[i] + after, 0}});
    }
    return s;
}

TEST(LaneSampling, TwoCurvesShareTheirJoinPoint) {
    // Lengths 0.99 and 1.99 at 50 per unit: 51 + 101 - 1 points.
    const auto curves = BuildCurves({Line({0.0f, 0.99f, 2.98f})});
    ASSERT_EQ(curves.size(), 2u);
    const auto points = SampleCurves(curves, 50);
    EXPECT_EQ(points.size(), 151u);
    EXPECT_NEAR(points.front().x, 0.0f, 1e-6f);
    // Index 50 is the end of the first curve's 50 steps and also the start of the second.
    EXPECT_NEAR(points[50].x, 0.99f, 1e-4f);
    EXPECT_NEAR(points.back().x, 2.98f, 1e-4f);
    // About 1/50 apart everywhere.
    for (std::size_t i = 1; i < points.size(); ++i) {
        // The steps are 0.99 / 50 = 0.0198 and 1.99 / 100 = 0.0199. A join point stored twice
        // would show as a gap of 0 and fail the lower bound.
        const float gap = points[i].x - points[i - 1].x;
        EXPECT_GT(gap, 0.018f);
        EXPECT_LT(gap, 0.021f);
    }
}

TEST(LaneSampling, EndOfLaneRounding) {
    // 151 points: progress is rounded half to even before comparing.
    struct Row {
        float progress;
        bool finished;
        int offset;
        float x;  // position reached
    };
    const auto points = SampleCurves(BuildCurves({Line({0.0f, 0.99f, 2.98f})}), 50);
    ASSERT_EQ(points.size(), 151u);
    // Ties go to the even number: 150.5 becomes 150 and is not finished, while 151.5 becomes 152
    // and is one past the end. The offset is the rounded progress minus 151, so 148.5 gives 148 -
    // 151 = -3.
    for (const Row& row : std::vector<Row>{{150.4f, false, -1, 2.98f},
                                           {150.5f, false, -1, 2.98f},
                                           {150.6f, true, 0, 2.98f},
                                           {151.5f, true, 1, 2.98f},
                                           {149.5f, false, -1, 2.98f},
                                           {148.5f, false, -3, points[148].x},
                                           {0.5f, false, -151, 0.0f},
                                           {400.0f, true, 249, 2.98f}}) {
        EXPECT_EQ(IsPastEnd(points.size(), row.progress), row.finished) << row.progress;
        EXPECT_EQ(OffsetPastEnd(points.size(), row.progress), row.offset) << row.progress;
        // Progress beyond the last index, 150, stays on the last point instead of reading outside
        // the list.
        EXPECT_NEAR(PointAtProgress(points, row.progress).x, row.x, 1e-4f) << row.progress;
    }
}

TEST(LaneSampling, SplinesJoinAndInvert) {
    // The second spline starts where the first ended, whatever its own first point says.
    Spline second = Line({5.0f, 6.0f});
    const auto curves = BuildCurves({Line({0.0f, 1.0f}), second});
    ASSERT_EQ(curves.size(), 2u);
    // The gap from 1 to 5 is bridged by the curve itself, which runs from the earlier end at 1 to
    // 6.
    EXPECT_EQ(curves[1].GetP1(), (Vec2{1.0f, 0.0f}));
    EXPECT_EQ(curves[1].GetP2(), (Vec2{6.0f, 0.0f}));

    // Inverted: points in reverse, preceding/following swap roles.
    Spline bent;
    bent.invertPath = true;
    // The four control points all differ, so a mix-up of roles or order shows in the checks below.
    bent.points = {{{0, 0}, {-1, 5}, {1, -5}}, {{4, 0}, {3, 7}, {5, -7}}};
    const auto inverted = BuildCurves({bent});
    ASSERT_EQ(inverted.size(), 1u);
    EXPECT_EQ(inverted[0].GetP1(), (Vec2{4, 0}));
    EXPECT_EQ(inverted[0].GetP2(), (Vec2{0, 0}));
    EXPECT_EQ(inverted[0].GetC1(), (Vec2{3, 7}));   // B's preceding
    EXPECT_EQ(inverted[0].GetC2(), (Vec2{1, -5}));  // A's following
    bent.invertPath = false;
    const auto forward = BuildCurves({bent});
    EXPECT_EQ(forward[0].GetC1(), (Vec2{1, -5}));
    EXPECT_EQ(forward[0].GetC2(), (Vec2{3, 7}));
}

TEST(LaneSampling, SplinesWithFewerThanTwoPointsAreSkipped) {
    Spline lonely;
    lonely.points = {Corner({9, 9})};
    // Unusable splines stand before and after the good one. The curve must start at its own (0,
    // 0), so the skipped point (9, 9) is not taken as a join either.
    const auto curves = BuildCurves({lonely, Line({0.0f, 1.0f}), Spline{}});
    ASSERT_EQ(curves.size(), 1u);
    EXPECT_EQ(curves[0].GetP1(), (Vec2{0, 0}));
}

TEST(LaneSampling, ZeroLengthCurveGivesOnePoint) {
    Spline s;
    // The first two points coincide and give a curve without length, followed by one of length 1.
    s.points = {Corner({1, 1}), Corner({1, 1}), Corner({2, 1})};
    const auto points = SampleCurves(BuildCurves({s}), 50);
    ASSERT_FALSE(points.empty());
    EXPECT_EQ(points.front(), (Vec2{1, 1}));
    // A division by the zero length would show up here as NaN.
    for (const Vec2& p : points) EXPECT_FALSE(std::isnan(p.x));
}

TEST(LaneSampling, AccuracyGrowsOnNarrowScreens) {
    struct Row {
        float ratio;
        int accuracy;
    };
    // Below the design ratio the accuracy grows by design / ratio: 50 * 0.5625 / 0.5 = 56.25 gives
    // 56, and 62.5 gives 62. Wider screens keep 50, and so does a ratio of 0, which could not be
    // divided by.
    for (const Row& row : std::vector<Row>{{0.5f, 56}, {0.5625f, 50}, {0.75f, 50}, {0.45f, 62}, {0.0f, 50}}) {
        EXPECT_EQ(AdjustedPathAccuracy(50, row.ratio, 0.5625f), row.accuracy) << row.ratio;
    }
}

}  // namespace
}  // namespace game
