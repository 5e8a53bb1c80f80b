/*
 * Builds polylines into a Mesh2D and judges the triangles by numbers alone, without drawing them.
 * The smooth curves compare the summed triangle area with the area the stroke should cover, so
 * overlap shows as a ratio above one. The corner test reads bounds, opacity and positions, then
 * tries inputs that shrink to a dot or to nothing.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "engine/render/Mesh2D.h"

namespace {

using engine::Color;
using engine::Mesh2D;
using engine::Vec2;

// The absolute value keeps triangles of opposite winding from cancelling out, and an area covered
// twice is added twice, which is how overlap becomes visible.
float TriangleArea(const Mesh2D& m) {
    float sum = 0;
    const auto& v = m.Vertices();
    const auto& idx = m.Indices();
    for (std::size_t i = 0; i + 2 < idx.size(); i += 3) {
        const auto& a = v[static_cast<std::size_t>(idx[i])].position;
        const auto& b = v[static_cast<std::size_t>(idx[i + 1])].position;
        const auto& c = v[static_cast<std::size_t>(idx[i + 2])].position;
        sum += std::fabs((b.x - a.x) * (c.y - a.y) - (b.y - a.y) * (c.x - a.x)) * 0.5f;
    }
    return sum;
}

// Triangles that overlap draw pixels twice: on the software renderer that is
// the cost of a lane. A smooth curve should cover its area about once.
TEST(Mesh2DPolyline, SmoothCurvesAreCoveredAboutOnce) {
    struct Case {
        const char* name;
        int points;
        float radius;
        float width;
        bool closed;
    };
    const std::vector<Case> cases = {
        {"dense closed circle", 400, 300, 40, true},
        {"coarse closed circle", 40, 300, 40, true},
        {"dense open arc", 400, 300, 60, false},
    };
    for (const auto& c : cases) {
        std::vector<Vec2> pts;
        const float span = c.closed ? 2.0f * engine::Pi : engine::Pi;
        const int n = c.points;
        for (int i = 0; i < n; ++i) {
            // A closed curve divides by n so its last point stops one step short of the first; an
            // open one divides by n - 1 so it ends exactly at the half turn.
            const float a = span * static_cast<float>(i) / static_cast<float>(c.closed ? n : n - 1);
            pts.push_back({c.radius * std::cos(a), c.radius * std::sin(a)});
        }
        Mesh2D m;
        m.AddPolyline(pts, c.width, Color::Hex(0xFFFFFF), c.closed);
        // Centre line length times width is exact for a full ring: 2 * pi * 300 * 40 equals pi *
        // (320 * 320 - 280 * 280), about 75398.
        float expected = span * c.radius * c.width;
        if (!c.closed) expected += engine::Pi * c.width * c.width / 4.0f;  // the two round caps
        EXPECT_NEAR(TriangleArea(m) / expected, 1.0f, 0.03f) << c.name;
        EXPECT_TRUE(m.Opaque());
    }
}

TEST(Mesh2DPolyline, SharpCornersGetARoundJoinAndRepeatedPointsAreHarmless) {
    // The repeated {100, 0} makes a segment of zero length, which has no direction; dividing by
    // that length would fail the finite check below.
    const std::vector<Vec2> corner = {{0, 0}, {100, 0}, {100, 0}, {100, 100}};
    Mesh2D m;
    m.AddPolyline(corner, 20, Color::Hex(0xFFFFFF, 128));
    EXPECT_FALSE(m.Opaque());
    const engine::Rect b = m.Bounds();
    // Caps and the outer corner reach half the width beyond the points.
    EXPECT_NEAR(b.x, -10, 0.01f);
    EXPECT_NEAR(b.y, -10, 0.01f);
    EXPECT_NEAR(b.x + b.w, 110, 0.01f);
    EXPECT_NEAR(b.y + b.h, 110, 0.01f);
    for (const auto& v : m.Vertices()) EXPECT_TRUE(std::isfinite(v.position.x) && std::isfinite(v.position.y));

    Mesh2D single;
    single.AddPolyline(std::vector<Vec2>{{5, 5}, {5, 5}}, 10, Color::Hex(0xFFFFFF));
    EXPECT_FALSE(single.Empty());  // a dot
    Mesh2D none;
    none.AddPolyline(std::vector<Vec2>{}, 10, Color::Hex(0xFFFFFF));
    none.AddPolyline(corner, 0, Color::Hex(0xFFFFFF));
    EXPECT_TRUE(none.Empty());
}

}  // namespace
