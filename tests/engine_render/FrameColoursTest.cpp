/*
 * Draws small known scenes and compares single pixels with colours worked out by hand, for shapes,
 * sprites, trails, render textures, gradients, blending and the cached image of static renderers.
 * A test usually creates a camera and some objects, calls Draw and then reads pixels. Unless the
 * camera is moved, world point (x, y) lands on pixel (100 + 40x, 200 - 40y). Where the cache
 * matters, the rebuild counter tells whether a frame reused the static image, which pixels alone
 * can't show.
 */
#include <SDL_image.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <memory>

#include "engine/core/GameObject.h"
#include "engine/render/Camera.h"
#include "engine/render/Mesh2D.h"
#include "engine/render/Painter.h"
#include "engine/render/RenderTexture.h"
#include "engine/render/ShapeRenderer.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/TrailRenderer.h"
#include "tests/engine_render/RenderFixture.h"
#include "tests/support/Process.h"

namespace {

using engine::Color;
using engine::GameObject;
using engine::Vec2;
using rendertest::ColourIs;

const Color kBackground = Color::Hex(0x204060);
const Color kBar = Color::Hex(0x101010);
const Color kGreen = Color::Hex(0x00C000);
const Color kRed = Color::Hex(0xE00000);
const Color kBlue = Color::Hex(0x0000E0);

// A 200 x 400 frame: 10 world units high, 40 pixels per unit, origin at (100, 200).
class FrameColours : public rendertest::RenderTest {
protected:
    engine::Camera& MakeCamera() {
        auto& cam = GameObject::Create("Camera").AddComponent<engine::Camera>();
        // This is half the height: 5 units each way make 10 over 400 pixels, hence 40 pixels per
        // unit.
        cam.SetOrthographicSize(5);
        // The frame's shape is 200 / 400 = 0.5, which is within this range, so no bars are
        // expected; one would show in the bar colour at the edge.
        cam.SetAspectRange(0.5f, 0.5625f);
        cam.SetBackgroundColor(kBackground);
        cam.SetBarColor(kBar);
        return cam;
    }
    // The square is centred on at, and half is half its side. A higher order lies on top. Static
    // squares go into the cached image, the others are drawn live.
    engine::ShapeRenderer& Square(Vec2 at, float half, Color c, int order, bool isStatic) {
        auto& s = GameObject::Create("Square").AddComponent<engine::ShapeRenderer>();
        s.transform().SetPosition(at);
        s.EditMesh().AddRect({-half, -half, 2 * half, 2 * half}, c);
        s.SetSortingOrder(order);
        s.SetStatic(isStatic);
        return s;
    }
};

TEST_F(FrameColours, KnownSceneHasExpectedColoursAtChosenPixels) {
    MakeCamera();
    Square({0, 0}, 1, kGreen, 0, true);           // pixels 60..140 x 160..240
    Square({0.75f, 0.75f}, 0.25f, kRed, 5, false);  // above the green one
    // Its middle is pixel (70, 230), which must stay green: a live shape with a lower order goes
    // under the static one.
    Square({-0.75f, -0.75f}, 0.25f, kRed, -5, false);  // below it: hidden
    auto& dot = GameObject::Create("Dot").AddComponent<engine::SpriteRenderer>();
    auto circle = std::make_shared<engine::Mesh2D>();
    circle->AddCircle({0, 0}, 0.5f, kBlue);
    dot.SetShape(circle);
    dot.SetPivot({0, 0});  // bottom-left of the circle's box on the object
    dot.transform().SetPosition({1.5f, 2.5f});  // circle centre at (2, 3) -> pixel (180, 80)
    Draw();
    EXPECT_TRUE(ColourIs(Pixel(100, 200), kGreen));
    EXPECT_TRUE(ColourIs(Pixel(130, 170), kRed));
    EXPECT_TRUE(ColourIs(Pixel(70, 230), kGreen));
    EXPECT_TRUE(ColourIs(Pixel(180, 80), kBlue));
    EXPECT_TRUE(ColourIs(Pixel(10, 10), kBackground));
    EXPECT_TRUE(ColourIs(Pixel(199, 399), kBackground));

    // The same frame again comes from the cached static layer and looks the same.
    const auto rebuilds = render.StaticRebuilds();
    Draw();
    // The unchanged count proves the reuse; the colours then show that the live red square still
    // lands on top of the cached green one.
    EXPECT_EQ(render.StaticRebuilds(), rebuilds);
    EXPECT_TRUE(ColourIs(Pixel(100, 200), kGreen));
    EXPECT_TRUE(ColourIs(Pixel(130, 170), kRed));
}

TEST_F(FrameColours, StaticLayerIsRedrawnWhenItChanges) {
    // Each change shows in the very next frame: a new static renderer is not built ahead over frames here.
    render.SetSpreadStillImage(false);
    engine::Camera& cam = MakeCamera();
    auto& square = Square({0, 0}, 1, Color::Hex(0xFFFFFF), 0, true);  // white, so a tint shows as itself
    Draw();
    struct Change {
        const char* name;
        std::function<void()> apply;
        int x, y;
        Color expected;
    };
    // The changes add up, and each pixel had another colour before its own change. The move puts
    // the square on world 1..3, pixels 140..220. The mesh case adds a patch at world 0..0.5,
    // pixels 100..120. With the camera at x = 2, pixel 130 shows world 2.75, inside the square,
    // instead of 0.75.
    const std::vector<Change> changes = {
        {"tint", [&] { square.SetTint(kBlue); }, 100, 200, kBlue},
        {"move", [&] { square.transform().SetPosition({2, 0}); }, 180, 200, kBlue},
        {"mesh", [&] { square.EditMesh().AddRect({-2, -0.25f, 0.5f, 0.5f}, Color::Hex(0xFFFFFF)); }, 110, 200, kBlue},
        {"new static renderer", [&] { Square({-2, 3}, 0.5f, kRed, 1, true); }, 20, 80, kRed},
        {"camera moved", [&] { cam.transform().SetPosition({2, 0}); }, 130, 200, kBlue},
    };
    for (const auto& c : changes) {
        const auto before = render.StaticRebuilds();
        c.apply();
        Draw();
        EXPECT_EQ(render.StaticRebuilds(), before + 1) << c.name;
        EXPECT_TRUE(ColourIs(Pixel(c.x, c.y), c.expected)) << c.name;
    }
    // These change no pixel, so only the counter can tell that the image was rebuilt.
    const std::vector<std::pair<const char*, std::function<void()>>> nudges = {
        {"marked changed", [&] { square.MarkChanged(); }},
        {"render targets reset", [] {
             // SDL sends this event when the contents of render targets are lost, so the cached
             // image must be drawn again though the scene is the same.
             SDL_Event e{};
             e.type = SDL_RENDER_TARGETS_RESET;
             SDL_PushEvent(&e);
         }},
    };
    for (const auto& [name, nudge] : nudges) {
        const auto before = render.StaticRebuilds();
        nudge();
        Draw();
        EXPECT_EQ(render.StaticRebuilds(), before + 1) << name;
    }
    // Each request holds for one frame: with nothing new, the next frame reuses the image.
    const auto before = render.StaticRebuilds();
    Draw();
    EXPECT_EQ(render.StaticRebuilds(), before);
}

TEST_F(FrameColours, TextureSpritesSitOnTheirPivotTintedStraightOrTurned) {
    MakeCamera();
    // Left half red, right half green.
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, 32, 16, 32, SDL_PIXELFORMAT_ARGB8888);
    ASSERT_NE(surface, nullptr);
    const SDL_Rect left{0, 0, 16, 16};
    const SDL_Rect right{16, 0, 16, 16};
    SDL_FillRect(surface, &left, 0xFFFF0000u);
    SDL_FillRect(surface, &right, 0xFF00FF00u);
    SDL_Texture* texture = SDL_CreateTextureFromSurface(display->Renderer(), surface);
    // The texture has its own copy of the pixels, so the surface can go at once.
    SDL_FreeSurface(surface);
    ASSERT_NE(texture, nullptr);

    auto& straight = GameObject::Create("Straight").AddComponent<engine::SpriteRenderer>();
    straight.SetTexture(texture, {2, 1});
    straight.SetPivot({0, 0});  // bottom-left corner on the object: covers world (0..2, 0..1)
    straight.SetColor(Color::Hex(0xFFFFFF));
    auto& turned = GameObject::Create("Turned").AddComponent<engine::SpriteRenderer>();
    turned.SetTexture(texture, {2, 1});
    turned.transform().SetPosition({-1.5f, -2});
    turned.transform().SetRotation(30);  // red end now lower left, green upper right
    turned.SetColor(Color::Hex(0x808080));
    Draw();
    EXPECT_TRUE(ColourIs(Pixel(110, 180), Color::Hex(0xFF0000)));  // world (0.25, 0.5)
    EXPECT_TRUE(ColourIs(Pixel(170, 180), Color::Hex(0x00FF00)));  // world (1.75, 0.5)
    EXPECT_TRUE(ColourIs(Pixel(90, 180), kBackground));            // left of the pivot
    // Turning (-0.5, 0) by 30 degrees gives (-0.433, -0.25); added to (-1.5, -2) that is world
    // (-1.933, -2.25), about pixel (23, 290). The tint multiplies: 255 * 128 / 255 = 128, or 0x80.
    EXPECT_TRUE(ColourIs(Pixel(23, 290), Color::Hex(0x800000), 6));  // local (-0.5, 0), tinted grey
    EXPECT_TRUE(ColourIs(Pixel(57, 270), Color::Hex(0x008000), 6));  // local (0.5, 0)
    // The sprites were given this pointer, so it is destroyed only after the last Draw.
    SDL_DestroyTexture(texture);
}

// With no camera to supply a background, the renderer's own clear colour is used. Pixel (100, 150)
// lies 50 pixels above the origin and the square's edge 1 unit above it, so at more than 50 pixels
// per unit the pixel would be green.
TEST_F(FrameColours, WithoutACameraTheWorldIsTenUnitsHighAroundTheOrigin) {
    render.SetClearColor(kBackground);
    Square({0, 0}, 1, kGreen, 0, false);
    Draw();
    EXPECT_TRUE(ColourIs(Pixel(100, 200), kGreen));
    EXPECT_TRUE(ColourIs(Pixel(100, 150), kBackground));
}

TEST_F(FrameColours, TrailsFadeOutAndStopWhenNotEmitting) {
    MakeCamera();
    auto& go = GameObject::Create("Car");
    auto& trail = go.AddComponent<engine::TrailRenderer>();
    trail.SetTime(0.5f);
    // Width and colour are the same from end to end, so the pixel checked doesn't depend on how
    // old that part of the trail is.
    trail.SetWidth(0.5f, 0.5f);
    trail.SetColors(Color::Hex(0xFFFFFF), Color::Hex(0xFFFFFF));
    for (int i = 0; i <= 20; ++i) {
        go.transform().SetPosition({-2.0f + 0.1f * static_cast<float>(i), 0});
        Step();
    }
    EXPECT_GT(trail.PointCount(), 5u);
    Draw();
    EXPECT_TRUE(ColourIs(Pixel(80, 200), Color::Hex(0xFFFFFF), 10));  // x = -0.5, behind the car
    EXPECT_TRUE(ColourIs(Pixel(140, 200), kBackground));               // ahead of it

    trail.SetEmitting(false);
    // The jump must leave no stroke: with emitting off no points are added while the old ones run
    // out.
    go.transform().SetPosition({3, 3});
    Step(40);  // longer than the trail's time
    EXPECT_EQ(trail.PointCount(), 0u);
    Draw();
    EXPECT_TRUE(ColourIs(Pixel(80, 200), kBackground));

    trail.SetEmitting(true);
    go.transform().SetPosition({3, 2});
    Step();
    EXPECT_GE(trail.PointCount(), 2u);  // starts again from where the car is
}

TEST_F(FrameColours, RenderTextureDrawsOneSubtreeAndSavesAPng) {
    MakeCamera();
    GameObject& track = GameObject::Create("Track");
    auto& lane = GameObject::Create("Lane", &track).AddComponent<engine::ShapeRenderer>();
    lane.EditMesh().AddRect({-1, -1, 2, 2}, kGreen);
    // Spans world -3..3 with a higher order than the lane, so it would cover both pixels checked
    // in the texture if it were drawn there.
    Square({0, 0}, 3, kRed, 10, false);  // not part of the track
    auto target = engine::RenderTexture::Create(display->Renderer(), 64, 32);
    ASSERT_NE(target, nullptr);
    // Pixel column is 32 + 16 * (x - 1), so world 0 falls on column 16 and the lane, world -1..1,
    // fills columns 0..32.
    engine::View view;
    view.pixelRect = {0, 0, 64, 32};
    view.center = {1, 0};
    view.pixelsPerUnit = 16;
    render.RenderToTexture(*target, view, kBackground, &track);
    std::vector<std::uint32_t> px(64 * 32);
    ASSERT_TRUE(target->ReadPixels(px.data()));
    // Rows are 64 packed pixels long; the mask drops the alpha byte and leaves the colour value
    // that Hex takes.
    auto at = [&](int x, int y) { return Color::Hex(px[static_cast<std::size_t>(y * 64 + x)] & 0xFFFFFF); };
    EXPECT_TRUE(ColourIs(at(16, 16), kGreen));       // world (0, 0)
    EXPECT_TRUE(ColourIs(at(60, 16), kBackground));  // world (2.75, 0): the red square is not drawn
    const std::string dir = testsupport::MakeTempDir("laneloop-rt");
    ASSERT_TRUE(target->SavePng(dir + "/thumb.png"));
    // Loading the file back shows that it is a readable picture of the target's size; its colours
    // are not compared.
    SDL_Surface* s = IMG_Load((dir + "/thumb.png").c_str());
    ASSERT_NE(s, nullptr);
    EXPECT_EQ(s->w, 64);
    EXPECT_EQ(s->h, 32);
    SDL_FreeSurface(s);
    std::filesystem::remove_all(dir);
    // The screen is untouched: drawing the frame still works as before.
    Draw();
    EXPECT_TRUE(ColourIs(Pixel(100, 200), kRed));
}

// Paints straight into the frame without Draw. Row 200 of 400 is halfway, so going from (0, 0, 0)
// to (200, 100, 50) gives (100, 50, 25) there.
TEST_F(FrameColours, GradientBandsRunFromTopToBottomColour) {
    engine::Painter& p = display->painter();
    const Color top = Color::Hex(0x000000);
    const Color bottom = Color::Hex(0xC86432);
    p.FillRectGradient({0, 0, 200, 400}, top, bottom);
    EXPECT_TRUE(ColourIs(Pixel(50, 0), top, 3));
    EXPECT_TRUE(ColourIs(Pixel(50, 399), bottom, 3));
    EXPECT_TRUE(ColourIs(Pixel(50, 200), Color::Lerp(top, bottom, 0.5f), 3));
}

}  // namespace

// A mesh that mixes opaque and translucent parts is drawn in runs: each part
// must still land in order, blended only where it is translucent, whether it
// is drawn live or into the still image.
TEST_F(FrameColours, MixedOpaqueAndTranslucentPartsKeepTheirOrderAndBlending) {
    const auto over = [](Color src, Color dst) {
        // Alpha blending in whole numbers, with 127 added so that the division rounds. Half red
        // over green gives red (224 * 128 + 127) / 255 = 112 and green (192 * 127 + 127) / 255 =
        // 96.
        const auto mix = [&](Uint8 s, Uint8 d) { return static_cast<Uint8>((s * src.a + d * (255 - src.a) + 127) / 255); };
        return Color{mix(src.r, dst.r), mix(src.g, dst.g), mix(src.b, dst.b), 255};
    };
    const Color halfRed{kRed.r, kRed.g, kRed.b, 128};
    for (const bool isStatic : {false, true}) {
        SCOPED_TRACE(isStatic ? "still image" : "live");
        engine::Camera& camera = MakeCamera();
        auto& mixed = GameObject::Create("Mixed").AddComponent<engine::ShapeRenderer>();
        mixed.SetStatic(isStatic);
        engine::Mesh2D& mesh = mixed.EditMesh();
        // Opaque and translucent parts take turns, so they can't be grouped by kind: blue drawn
        // before the first red would come out tinted.
        mesh.AddRect({-1, -1, 2, 2}, kGreen);              // pixels 60..140 x 160..240
        mesh.AddRect({0, -1, 2, 2}, halfRed);              // over the green's right half and the ground
        mesh.AddRect({0.25f, 0.25f, 0.5f, 0.5f}, kBlue);   // over the red: plain blue
        // Covers pixel rows 220..240, so the pixels blended twice are read at row 230 and the
        // others above the strip.
        mesh.AddRect({0, -1, 2, 0.5f}, halfRed);           // over the first red: blended twice
        Draw();
        EXPECT_TRUE(ColourIs(Pixel(80, 200), kGreen));
        EXPECT_TRUE(ColourIs(Pixel(120, 200), over(halfRed, kGreen), 3));
        EXPECT_TRUE(ColourIs(Pixel(160, 200), over(halfRed, kBackground), 3));
        EXPECT_TRUE(ColourIs(Pixel(120, 180), kBlue));
        EXPECT_TRUE(ColourIs(Pixel(160, 230), over(halfRed, over(halfRed, kBackground)), 4));
        // The second blend takes red from 112 to 168 and green from 96 to 48. Rounding adds up
        // over two blends, hence the wider tolerance.
        EXPECT_TRUE(ColourIs(Pixel(120, 230), over(halfRed, over(halfRed, kGreen)), 4));
        // The next pass makes its own mesh and camera; a live mesh left over from this one could
        // hide a wrong still image.
        GameObject::Destroy(mixed.gameObject());
        GameObject::Destroy(camera.gameObject());
    }
}
