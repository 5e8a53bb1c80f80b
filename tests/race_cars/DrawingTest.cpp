// The race drawn headless through the engine's camera and render system:
// the road lies under the lanes, cars are drawn where they drive, and a wide
// screen gets bars beside the letter-boxed view.
#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>

#include "engine/render/Camera.h"
#include "engine/render/Display.h"
#include "engine/render/RenderSystem.h"
#include "game/race/track/TrackPalette.h"
#include "tests/data/TrackFixture.h"
#include "tests/race_cars/RaceFixture.h"
#include "tests/support/HeadlessDisplay.h"

namespace game::test {
namespace {

using engine::Color;
using engine::Vec2;

std::unique_ptr<engine::Display> Headless(int w, int h) { return testsupport::HeadlessDisplay(w, h); }

Color PixelAt(const engine::Display& display, Vec2 p) {
    Uint32 px = 0;
    const SDL_Rect rect{static_cast<int>(p.x), static_cast<int>(p.y), 1, 1};
    SDL_RenderReadPixels(display.Renderer(), &rect, SDL_PIXELFORMAT_ARGB8888, &px, 4);
    return {static_cast<Uint8>(px >> 16), static_cast<Uint8>(px >> 8), static_cast<Uint8>(px), 255};
}

bool Near(Color a, Color b, int tolerance = 6) {
    return std::abs(a.r - b.r) <= tolerance && std::abs(a.g - b.g) <= tolerance && std::abs(a.b - b.b) <= tolerance;
}

struct Screen {
    int w, h;
};

class RaceDrawing : public ::testing::TestWithParam<Screen> {};

TEST_P(RaceDrawing, RoadUnderTheLanesCarsWhereTheyDriveBarsBesideTheView) {
    const Screen screen = GetParam();
    auto display = Headless(screen.w, screen.h);
    ASSERT_NE(display, nullptr);
    engine::World world;
    world.AddSystem<engine::RenderSystem>(*display);
    engine::Screen::SetSize(screen.w, screen.h);
    const TrackPalette palette = TrackPaletteFor("meadow");
    engine::GameObject& cameraObject = engine::GameObject::Create("Camera");
    auto& camera = cameraObject.AddComponent<engine::Camera>();
    camera.SetBarColor(Color::Hex(0x000000));
    cameraObject.AddComponent<CameraManager>(0.45f, 0.75f);
    engine::GameObject& race = engine::GameObject::Create("Race");
    TrackLoadResult loaded = ParseTrack(SmallTrackJson().dump(), "small.json");  // a circle of radius 2, road 0.5
    ASSERT_TRUE(loaded);
    auto* track = engine::Templates::Instantiate(MakeTrackTemplate(*loaded.track), &race).GetComponent<TrackPrefab>();
    CarData look = TestCar();
    look.look.body = Color::Hex(0x12c43a);
    auto* car = engine::Templates::Instantiate(MakeCarTemplate(look), &race).GetComponent<CarPrefab>();
    car->Position(*track->StartPath());
    car->Release();
    for (int f = 0; f < 30; ++f) world.Step(1.0f / 60.0f);
    world.Render();

    const engine::View view = camera.CurrentView();
    // Asphalt beside the centre line, a quarter of the way round the circle from the car.
    const Vec2 lanePoint = view.WorldToPixel({-2.0f + 0.12f, 0.0f + 0.5f});
    EXPECT_TRUE(Near(PixelAt(*display, lanePoint), palette.road)) << "road at the lane";
    // The middle of the circle is ground, not road.
    EXPECT_FALSE(Near(PixelAt(*display, view.WorldToPixel({0.0f, 0.0f})), palette.road));
    // The car's body colour around its position.
    const Vec2 at = view.WorldToPixel(car->transform().Position());
    int body = 0;
    for (int dy = -12; dy <= 12; dy += 2) {
        for (int dx = -12; dx <= 12; dx += 2) body += Near(PixelAt(*display, at + Vec2{static_cast<float>(dx), static_cast<float>(dy)}), look.look.body, 10) ? 1 : 0;
    }
    EXPECT_GT(body, 5) << "car body drawn at the car";
    // A wide screen shows bars beside the view; a portrait one none.
    const bool wide = screen.w > screen.h;
    EXPECT_EQ(Near(PixelAt(*display, {2.0f, static_cast<float>(screen.h) * 0.5f}), Color::Hex(0x000000), 1), wide);
}

INSTANTIATE_TEST_SUITE_P(Screens, RaceDrawing, ::testing::Values(Screen{540, 960}, Screen{960, 540}));

}  // namespace
}  // namespace game::test
