/*
 * Checks how a camera fits its view into a screen whose shape is outside the permitted ratios. The
 * arithmetic is tested on its own first, then through a square frame: the bars and the viewport in
 * pixels, the way from a touch to a world point and back, and a changed screen size. The expected
 * values all follow from the viewport's size and centre.
 */
#include <gtest/gtest.h>

#include "engine/core/GameObject.h"
#include "engine/input/Input.h"
#include "engine/physics/BoxCollider2D.h"
#include "engine/physics/PhysicsSystem.h"
#include "engine/render/Camera.h"
#include "engine/render/Screen.h"
#include "tests/engine_render/RenderFixture.h"

namespace {

using engine::Camera;
using engine::Color;
using engine::GameObject;
using engine::Rect;
using engine::Vec2;
using rendertest::ColourIs;

TEST(LetterBox, NarrowsTheScreenToThePermittedRatios) {
    struct Case {
        float ratio;
        Rect viewport;
        float published;
    };
    // Too narrow a screen loses height: 0.45 / 0.5 = 0.9 of it stays, with (1 - 0.9) / 2 = 0.05
    // below and above. Too wide a one loses width: a square keeps 0.5625 of it and starts at (1 -
    // 0.5625) / 2 = 0.21875. The ratio given back is the viewport's, not the screen's.
    const std::vector<Case> cases = {
        {1080.0f / 2400.0f, {0, 0.05f, 1, 0.9f}, 0.5f},       // tall phone: bars above and below
        {0.5f, {0, 0, 1, 1}, 0.5f},                           // within range
        {0.5625f, {0, 0, 1, 1}, 0.5625f},
        {1.0f, {0.21875f, 0, 0.5625f, 1}, 0.5625f},           // square window: bars left and right
        {16.0f / 9.0f, {0.341796875f, 0, 0.31640625f, 1}, 0.5625f},
    };
    for (const auto& c : cases) {
        const auto box = Camera::FitRatio(c.ratio, 0.5f, 0.5625f);
        EXPECT_NEAR(box.viewport.x, c.viewport.x, 1e-5f) << c.ratio;
        EXPECT_NEAR(box.viewport.y, c.viewport.y, 1e-5f) << c.ratio;
        EXPECT_NEAR(box.viewport.w, c.viewport.w, 1e-5f) << c.ratio;
        EXPECT_NEAR(box.viewport.h, c.viewport.h, 1e-5f) << c.ratio;
        EXPECT_NEAR(box.ratio, c.published, 1e-5f) << c.ratio;
    }
}

// A square 400 x 400 frame letter-boxed to 9:16: a 225-pixel-wide viewport in the middle.
class LetterBoxed : public rendertest::RenderTest {
protected:
    // The members below are initialised before this body runs, in the order they are declared, so
    // the camera already exists here.
    LetterBoxed() : RenderTest(400, 400) {
        camera.SetOrthographicSize(5);  // 400 pixels show 10 units: 40 per unit
        camera.SetAspectRange(0.5f, 0.5625f);
        camera.SetBackgroundColor(Color::Hex(0x204060));
        camera.SetBarColor(Color::Hex(0x101010));
    }
    engine::InputSystem& input = world.AddSystem<engine::InputSystem>();
    engine::PhysicsSystem& physics = world.AddSystem<engine::PhysicsSystem>();
    Camera& camera = GameObject::Create("Camera").AddComponent<Camera>();
};

TEST_F(LetterBoxed, BarsSurroundAViewportOfThePermittedShape) {
    Draw();
    const engine::View v = camera.CurrentView();
    // The width is 400 * 0.5625 = 225, and the left edge of 87.5 comes out as the whole pixel 88.
    // Pixels 90 and 310 lie just inside the two edges.
    EXPECT_EQ(v.pixelRect, (Rect{88, 0, 225, 400}));
    EXPECT_TRUE(ColourIs(Pixel(10, 200), Color::Hex(0x101010)));
    EXPECT_TRUE(ColourIs(Pixel(390, 200), Color::Hex(0x101010)));
    EXPECT_TRUE(ColourIs(Pixel(90, 200), Color::Hex(0x204060)));
    EXPECT_TRUE(ColourIs(Pixel(310, 200), Color::Hex(0x204060)));
    EXPECT_NEAR(camera.Aspect(), 0.5625f, 0.003f);
}

TEST_F(LetterBoxed, TouchAtAScreenPointMapsToTheWorldPointUnderIt) {
    camera.transform().SetPosition({1, -1});
    GameObject& target = GameObject::Create("Target");
    target.transform().SetPosition({2.5f, 1});
    // The target is 1.5 units right of the camera and 2 above it, so the finger goes 60 pixels
    // right and 80 up, at (260.5, 120). The box reaches only 0.1 units from its middle, so a
    // mapping wrong by more than 4 pixels along an axis misses it.
    target.AddComponent<engine::BoxCollider2D>(Vec2{0.2f, 0.2f});
    // Viewport centre (200.5, 200) shows the camera's point (1, -1).
    input.InjectFingerDown(3, {200.5f + 1.5f * 40.0f, 200.0f - 2.0f * 40.0f});
    Step();
    ASSERT_EQ(engine::Input::TouchCount(), 1);
    const engine::Touch t = engine::Input::GetTouch(0);
    // The finger keeps its own id of 3, although it is the first touch in the list.
    EXPECT_EQ(t.fingerId, 3);
    const Vec2 point = Camera::Main()->ScreenToWorldPoint(t.position);
    EXPECT_NEAR(point.x, 2.5f, 1e-3f);
    EXPECT_NEAR(point.y, 1.0f, 1e-3f);
    const auto hits = engine::Physics2D::OverlapPointAll(point);
    ASSERT_EQ(hits.size(), 1u);
    EXPECT_EQ(&hits[0]->gameObject(), &target);
    // And back.
    const Vec2 screen = camera.WorldToScreenPoint({2.5f, 1});
    EXPECT_NEAR(screen.x, t.position.x, 1e-3f);
    EXPECT_NEAR(screen.y, t.position.y, 1e-3f);
}

TEST_F(LetterBoxed, ANewScreenSizeKeepsTheLetterBox) {
    // The view must follow the new size without a frame being drawn: 1600 * 0.5625 = 900 pixels
    // wide, 150 left on each side, and 1600 / 10 = 160 pixels per unit.
    engine::Screen::SetSize(1200, 1600);  // as after a resize: ratio 0.75
    const engine::View v = camera.CurrentView();
    EXPECT_NEAR(v.pixelRect.w / v.pixelRect.h, 0.5625f, 0.002f);
    EXPECT_NEAR(v.pixelRect.x, (1200 - 900) / 2.0f, 1.0f);
    EXPECT_FLOAT_EQ(v.pixelsPerUnit, 160.0f);
    // Drawing sets the size back from the display.
    Draw();
    EXPECT_EQ(engine::Screen::Width(), 400);
}

}  // namespace
