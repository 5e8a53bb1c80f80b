// The road's picture where a lane runs into another at a shallow angle: the
// two roads' sides meet in a dent, and the asphalt rounds it off (no V of
// kerb biting into the road), while a split's sharp nose keeps its verge.
#include <gtest/gtest.h>

#include <cmath>
#include <optional>
#include <vector>

#include "game/race/track/TrackArt.h"
#include "game/race/track/TrackPalette.h"

namespace game::test {
namespace {

using engine::Color;
using engine::Vec2;
using Lane = std::vector<Vec2>;

Lane Line(Vec2 a, Vec2 b) {
    Lane out;
    const int steps = std::max(1, static_cast<int>(std::ceil(Vec2::Distance(a, b) / 0.04f)));
    for (int i = 0; i <= steps; ++i) out.push_back(Vec2::Lerp(a, b, static_cast<float>(i) / static_cast<float>(steps)));
    return out;
}

// The colour of the mesh's topmost triangle at p; nullopt where nothing is drawn.
std::optional<Color> TopColourAt(const engine::Mesh2D& mesh, Vec2 p) {
    const auto& v = mesh.Vertices();
    const auto& idx = mesh.Indices();
    auto at = [&](int i) { return Vec2{v[static_cast<std::size_t>(i)].position.x, v[static_cast<std::size_t>(i)].position.y}; };
    auto cross = [](Vec2 a, Vec2 b, Vec2 c) { return (b.x - a.x) * (c.y - a.y) - (b.y - a.y) * (c.x - a.x); };
    std::optional<Color> top;
    for (std::size_t t = 0; t + 2 < idx.size(); t += 3) {
        const Vec2 a = at(idx[t]), b = at(idx[t + 1]), c = at(idx[t + 2]);
        const float d1 = cross(a, b, p), d2 = cross(b, c, p), d3 = cross(c, a, p);
        const bool neg = d1 < 0 || d2 < 0 || d3 < 0;
        const bool pos = d1 > 0 || d2 > 0 || d3 > 0;
        if (neg && pos) continue;
        const SDL_Color& col = v[static_cast<std::size_t>(idx[t])].color;
        top = Color{col.r, col.g, col.b, col.a};
    }
    return top;
}

TEST(RoadMesh, AShallowJoinIsRoundedWithAsphaltAndASharpNoseIsNot) {
    TrackPalette palette = TrackPaletteFor("meadow");
    palette.kerb = Color::Hex(0xFF0000);
    palette.kerbAlt = Color::Hex(0x00FF00);
    palette.road = Color::Hex(0x303040);
    // Road 0.6 wide: a main lane along y = 0, another running into it from below left.
    struct Case {
        const char* name;
        Vec2 joinFrom;
        Vec2 probe;  // just outside both lanes' asphalt, at the tip of the verge between them
        bool asphalt;
    };
    const Case cases[] = {
        // 14 degrees: the sides meet at (0.037, -0.3), a dent.
        {"shallow join", {-2.0f, -0.5f}, {0.037f, -0.304f}, true},
        // 45 degrees: a split's nose; the verge keeps its point (kerb there, not asphalt).
        {"sharp nose", {-1.5f, -1.5f}, {-0.8f, -0.33f}, false},
    };
    for (const Case& c : cases) {
        RoadLayout layout;
        layout.lanes = {Line({-2.0f, 0.0f}, {2.0f, 0.0f}), Line(c.joinFrom, {0.0f, 0.0f})};
        layout.roadWidth = 0.6f;
        layout.startLane = -1;
        const auto colour = TopColourAt(BuildRoadMesh(layout, palette), c.probe);
        ASSERT_TRUE(colour.has_value()) << c.name;
        const bool kerb = *colour == palette.kerb || *colour == palette.kerbAlt;
        EXPECT_EQ(!kerb, c.asphalt) << c.name << ": colour " << int(colour->r) << "," << int(colour->g) << "," << int(colour->b);
    }
}

}  // namespace
}  // namespace game::test
