/*
 * Feeds outlines to SplitConvex and judges the pieces by their signed area. Each piece of a valid
 * outline must run counter-clockwise and have at most eight points, and the pieces together must
 * cover the outline's area. Outlines without a usable area must give no pieces.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "engine/physics/ConvexParts.h"

namespace {

using engine::SignedArea;
using engine::SplitConvex;
using engine::Vec2;

float TotalArea(const std::vector<std::vector<Vec2>>& parts) {
    float sum = 0;
    for (const auto& p : parts) {
        EXPECT_GT(SignedArea(p), 0.0f);  // counter-clockwise
        EXPECT_LE(p.size(), 8u);
        sum += SignedArea(p);
    }
    return sum;
}

TEST(SplitConvex, KeepsTheAreaOfEveryKindOfOutline) {
    std::vector<Vec2> circle;
    for (int i = 0; i < 20; ++i) {
        const float a = static_cast<float>(i) * 2.0f * engine::Pi / 20.0f;
        circle.push_back({std::cos(a), std::sin(a)});
    }
    struct Case {
        const char* name;
        std::vector<Vec2> outline;
        std::size_t minParts;
    };
    const std::vector<Case> cases = {
        {"clockwise square", {{0, 0}, {0, 1}, {1, 1}, {1, 0}}, 1},
        {"square with a repeated and a collinear point", {{0, 0}, {0.5f, 0}, {1, 0}, {1, 0}, {1, 1}, {0, 1}}, 1},
        {"20-gon", circle, 3},
        {"L shape", {{0, 0}, {2, 0}, {2, 1}, {1, 1}, {1, 2}, {0, 2}}, 2},
    };
    for (const auto& c : cases) {
        const auto parts = SplitConvex(c.outline);
        // The 20-gon needs three pieces: a fan of triangles over it has 18, and a piece of eight
        // points holds at most six.
        EXPECT_GE(parts.size(), c.minParts) << c.name;
        // The clockwise square has a signed area of -1 while its pieces sum to +1, hence the
        // absolute value.
        EXPECT_NEAR(TotalArea(parts), std::fabs(SignedArea(c.outline)), 1e-4f) << c.name;
    }
    // A last point that repeats the first is dropped, leaving the triangle's three corners.
    EXPECT_EQ(SplitConvex({{0, 0}, {1, 0}, {0, 1}, {0, 0}}).front().size(), 3u);
}

TEST(SplitConvex, OutlinesWithoutAreaGiveNothing) {
    EXPECT_TRUE(SplitConvex({}).empty());
    EXPECT_TRUE(SplitConvex({{0, 0}, {1, 1}}).empty());
    EXPECT_TRUE(SplitConvex({{0, 0}, {1, 1}, {2, 2}}).empty());
    EXPECT_TRUE(SplitConvex({{0, 0}, {0, 0}, {0, 0}}).empty());
    EXPECT_TRUE(SplitConvex({{0, 0}, {NAN, 1}, {1, 0}}).empty());
}

}  // namespace
