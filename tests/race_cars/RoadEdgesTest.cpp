// The outline the kerb is striped along: whole through junctions, joined round
// a split's nose and a crossing's corners, never under another lane's asphalt.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "game/race/track/RoadEdges.h"

namespace game::test {
namespace {

using engine::Vec2;
using Lane = std::vector<Vec2>;

constexpr float kHalf = 0.3f;

Lane Line(Vec2 a, Vec2 b) {
    Lane out;
    const int steps = std::max(1, static_cast<int>(std::ceil(Vec2::Distance(a, b) / 0.04f)));
    for (int i = 0; i <= steps; ++i) out.push_back(Vec2::Lerp(a, b, static_cast<float>(i) / static_cast<float>(steps)));
    return out;
}

// A quarter-ish arc leaving (0, 0) upwards and bending to one side (radius 1.5).
Lane Bend(float side) {
    Lane out;
    for (int i = 0; i <= 60; ++i) {
        const float a = static_cast<float>(i) / 60.0f * 1.2f;
        out.push_back({side * 1.5f * (1.0f - std::cos(a)), 1.5f * std::sin(a)});
    }
    return out;
}

Lane Circle(float r, float from, float to) {
    Lane out;
    for (int i = 0; i <= 120; ++i) {
        const float a = from + (to - from) * static_cast<float>(i) / 120.0f;
        out.push_back({r * std::cos(a), r * std::sin(a)});
    }
    return out;
}

float DistanceToLane(Vec2 p, const Lane& lane) {
    float best = 1e9f;
    for (std::size_t k = 0; k + 1 < lane.size(); ++k) {
        const Vec2 ab = lane[k + 1] - lane[k];
        const float t = std::clamp(Vec2::Dot(p - lane[k], ab) / std::max(ab.SqrLength(), 1e-9f), 0.0f, 1.0f);
        best = std::min(best, Vec2::Distance(p, lane[k] + ab * t));
    }
    return best;
}

TEST(RoadEdges, FollowTheOutlineOfTheRoad) {
    struct Case {
        const char* name;
        std::vector<Lane> lanes;
        std::size_t edges;
        int closed;  // how many of them run round
    };
    const float pi = 3.14159265f;
    const Case cases[] = {
        // One side each, not one piece per lane: the stripes run on through the junction.
        {"LaneIntoLane", {Line({0, -2}, {0, 0}), Line({0, 0}, {0, 2})}, 2, 0},
        // The two outer sides and the gore, whose sides meet at the nose.
        {"Split", {Line({0, -2}, {0, 0}), Bend(-1.0f), Bend(1.0f)}, 3, 0},
        // Four corners, each turning from one road's edge to the other's.
        {"Crossing", {Line({-2, 0}, {2, 0}), Line({0, -2}, {0, 2})}, 4, 0},
        {"Loop", {Circle(2.0f, 0.0f, pi), Circle(2.0f, pi, 2.0f * pi)}, 2, 2},
    };
    for (const Case& c : cases) {
        const std::vector<RoadEdge> edges = RoadEdges(c.lanes, kHalf);
        EXPECT_EQ(edges.size(), c.edges) << c.name;
        int closed = 0;
        for (const RoadEdge& e : edges) {
            closed += e.closed ? 1 : 0;
            for (const Vec2& p : e.points) {
                float nearest = 1e9f;
                for (const Lane& lane : c.lanes) nearest = std::min(nearest, DistanceToLane(p, lane));
                // On the asphalt's edge: under no lane, beside one.
                EXPECT_NEAR(nearest, kHalf, 0.01f) << c.name << " at " << p.x << ", " << p.y;
            }
        }
        EXPECT_EQ(closed, c.closed) << c.name;
    }
}

TEST(RoadEdges, TheSplitsNoseIsOneEdgeThroughIt) {
    const std::vector<Lane> lanes = {Line({0, -2}, {0, 0}), Bend(-1.0f), Bend(1.0f)};
    const std::vector<RoadEdge> edges = RoadEdges(lanes, kHalf);
    // The gore's edge starts at the far end of one branch, passes the nose between them and ends at the other.
    int throughNose = 0;
    for (const RoadEdge& e : edges) {
        if (e.points.front().y > 1.0f && e.points.back().y > 1.0f && e.points.front().x * e.points.back().x < 0.0f) {
            float lowest = 1e9f;
            for (const Vec2& p : e.points) lowest = std::min(lowest, p.y);
            EXPECT_GT(lowest, 0.0f);   // the nose lies past the junction
            EXPECT_LT(lowest, 1.0f);
            ++throughNose;
        }
    }
    EXPECT_EQ(throughNose, 1);
}

}  // namespace
}  // namespace game::test
