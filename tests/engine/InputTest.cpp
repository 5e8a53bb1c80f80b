/*
 * Injects finger and mouse events into the input system and reads them back through the static
 * Input queries. Injected events become visible with the next Step, which stands for one frame, so
 * every test injects, steps and then checks. A touch that has ended is still reported for one
 * frame before it disappears.
 */
#include <gtest/gtest.h>

#include "engine/input/Input.h"
#include "tests/support/WorldFixture.h"

namespace {

using engine::Input;
using engine::TouchPhase;

class InputTest : public testsupport::WorldTest {
protected:
    // Created with the fixture, after the base class has made the world, so the static queries
    // have a system to read from in every test.
    engine::InputSystem& input = world.AddSystem<engine::InputSystem>();
};

TEST_F(InputTest, TouchGoesThroughItsPhases) {
    input.InjectFingerDown(3, {10, 20});
    Step();
    ASSERT_EQ(Input::TouchCount(), 1);
    EXPECT_EQ(Input::GetTouch(0).fingerId, 3);
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Began);
    Step();
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Stationary);
    input.InjectFingerMove(3, {15, 20});
    Step();
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Moved);
    // The finger moved from x 10 to 15, so the delta is 5.
    EXPECT_FLOAT_EQ(Input::GetTouch(0).deltaPosition.x, 5.0f);
    input.InjectFingerUp(3, {16, 21});
    Step();
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Ended);
    EXPECT_FLOAT_EQ(Input::GetTouch(0).position.x, 16.0f);
    Step();
    EXPECT_EQ(Input::TouchCount(), 0);
}

// Press and release arrive before the same Step but are reported one frame apart. If both were
// applied at once, code that checks once a frame could miss the tap.
TEST_F(InputTest, TapWithinOneFrameIsNotLost) {
    input.InjectFingerDown(1, {5, 5});
    input.InjectFingerUp(1, {5, 5});
    input.InjectMouseDown(0, {7, 7});
    input.InjectMouseUp(0, {7, 7});
    Step();
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Began);
    EXPECT_TRUE(Input::GetMouseButtonDown(0));
    EXPECT_FALSE(Input::GetMouseButtonUp(0));
    Step();
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Ended);
    EXPECT_FALSE(Input::GetMouseButtonDown(0));
    EXPECT_TRUE(Input::GetMouseButtonUp(0));
    Step();
    EXPECT_EQ(Input::TouchCount(), 0);
    EXPECT_FALSE(Input::GetMouseButton(0));
}

// SDL can send a mouse event of its own for a touch, marked with SDL_TOUCH_MOUSEID. Accepting it
// would count one tap twice.
TEST_F(InputTest, MouseMadeFromATouchIsIgnored) {
    SDL_Event e{};
    e.type = SDL_MOUSEBUTTONDOWN;
    e.button.which = SDL_TOUCH_MOUSEID;
    e.button.button = SDL_BUTTON_LEFT;
    input.HandleEvent(e);
    Step();
    EXPECT_FALSE(Input::GetMouseButtonDown(0));
    // The same event with an ordinary mouse id is accepted, so the mark alone caused the first one
    // to be dropped.
    e.button.which = 0;
    input.HandleEvent(e);
    Step();
    EXPECT_TRUE(Input::GetMouseButtonDown(0));
}

TEST_F(InputTest, TwoFingersAreIndependent) {
    input.InjectFingerDown(0, {1, 1});
    input.InjectFingerDown(1, {2, 2});
    Step();
    input.InjectFingerUp(1, {2, 2});
    Step();
    ASSERT_EQ(Input::TouchCount(), 2);
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Stationary);
    EXPECT_EQ(Input::GetTouch(1).phase, TouchPhase::Ended);
}

TEST_F(InputTest, PointerOverUiAsksTheHook) {
    // The hook claims everything above y 100: the mouse at 50 is over the UI, finger 4 at 500 is
    // not. Without an argument the query is about the mouse.
    input.SetPointerOverUiTest([](engine::Vec2 p) { return p.y < 100; });
    input.InjectMouseMove({10, 50});
    input.InjectFingerDown(4, {10, 500});
    Step();
    EXPECT_TRUE(Input::IsPointerOverUi());
    EXPECT_FALSE(Input::IsPointerOverUi(4));
    EXPECT_FALSE(Input::IsPointerOverUi(9)) << "no such finger";
}

}  // namespace
