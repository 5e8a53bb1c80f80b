// Toggles, sliders and the scroll view: values, notifications, pointer input.
#include <gtest/gtest.h>

#include <vector>

#include "engine/ui/GridLayoutGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/ScrollView.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Toggle.h"
#include "tests/engine_ui/UiFixture.h"

namespace {

// Builds small interfaces on the fixture's canvas and drives them as a player would: pointer,
// wheel and key events are injected, a Step lets the frame take them in, and the control's value
// is read back. Callbacks write into a local vector, so one comparison proves which notifications
// came, how many and in what order. Within a test the control keeps its state from one check to
// the next, so many expected values rest on where the lines before left it.
class Controls : public uitest::UiTest {};

TEST_F(Controls, ToggleNotifiesOnlyRealChangesAndNotWithoutNotify) {
    auto& go = Element("Toggle", nullptr, 200, 200, 100, 100);
    go.AddComponent<engine::Image>();
    auto& mark = Element("Check", &go, 50, 50, 60, 60);
    mark.AddComponent<engine::Image>();
    auto& toggle = go.AddComponent<engine::Toggle>();
    toggle.SetGraphic(&mark);
    std::vector<bool> seen;
    auto sub = toggle.OnValueChanged().Subscribe([&](bool v) { seen.push_back(v); });
    // No Step has run since SetGraphic, so handing the mark over is itself enough to hide it: the
    // toggle starts off.
    EXPECT_FALSE(mark.ActiveSelf());

    toggle.SetIsOnWithoutNotify(true);
    EXPECT_TRUE(toggle.IsOn());
    EXPECT_TRUE(mark.ActiveSelf()) << "the look follows even without notification";
    toggle.SetIsOn(true);  // no change
    EXPECT_TRUE(seen.empty());

    // The centre of the 100 by 100 toggle. It is on at this point, so the click turns it off and
    // the first value ever notified is false.
    Click({200, 200});
    ASSERT_EQ(seen, std::vector<bool>{false});
    EXPECT_FALSE(mark.ActiveSelf());
    toggle.SetIsOn(true);
    EXPECT_EQ(seen, (std::vector<bool>{false, true}));
}

TEST_F(Controls, SliderClampsRoundsAndSetsWithoutNotify) {
    auto& go = Element("Slider", nullptr, 540, 500, 800, 60);
    go.AddComponent<engine::Image>();
    auto& slider = go.AddComponent<engine::Slider>();
    // Range and rounding are set before the subscription, so whatever they do to the value is not
    // in the log.
    slider.SetRange(0, 100);
    slider.SetWholeNumbers(true);
    std::vector<float> seen;
    auto sub = slider.OnValueChanged().Subscribe([&](float v) { seen.push_back(v); });

    // 42.4 rounds to 42, and 500 below is cut to the top of the range. The slider is left at 100,
    // which the next check relies on.
    slider.SetValueWithoutNotify(42.4f);
    EXPECT_FLOAT_EQ(slider.Value(), 42.0f);
    slider.SetValueWithoutNotify(500.0f);
    EXPECT_FLOAT_EQ(slider.Value(), 100.0f);
    EXPECT_TRUE(seen.empty());

    slider.SetValue(100.2f);  // rounds and clamps to the same value: no change
    EXPECT_TRUE(seen.empty());
    // Clamped to 0, which differs from the 100 it stood at, so this does notify, and with the
    // clamped value instead of the -3 asked for.
    slider.SetValue(-3.0f);
    EXPECT_EQ(seen, std::vector<float>{0.0f});

    // Pressing three quarters along the bar: x from 140 to 940.
    input->InjectMouseDown(0, {740, 500});
    Step();
    // (740 - 140) / 800 = 0.75, which is 75 in a range of 0 to 100.
    EXPECT_FLOAT_EQ(slider.Value(), 75.0f);
    input->InjectMouseMove({940, 510});
    Step();
    EXPECT_FLOAT_EQ(slider.Value(), 100.0f);
    input->InjectMouseUp(0, {940, 510});
    Step();
    // One entry each for SetValue, the press and the drag; letting go adds none, as the value no
    // longer changes.
    EXPECT_EQ(seen, (std::vector<float>{0.0f, 75.0f, 100.0f}));
}

TEST_F(Controls, SliderMovesItsFillAndHandle) {
    auto& go = Element("Slider", nullptr, 540, 500, 800, 60);
    auto& fill = Element("Fill", &go, 0, 0, 0, 0);
    auto& handle = Element("Handle", &go, 0, 0, 60, 60);
    auto& slider = go.AddComponent<engine::Slider>();
    auto* fillRt = fill.GetComponent<engine::RectTransform>();
    // Both anchors start at the left edge and the offsets are zero, so the fill's width comes from
    // the span of its anchors alone.
    fillRt->SetAnchors({0, 0}, {0, 1});
    fillRt->SetOffsets({0, 0}, {0, 0});
    slider.SetFillRect(fillRt);
    slider.SetHandleRect(handle.GetComponent<engine::RectTransform>());
    slider.SetRange(10, 20);
    slider.SetValue(12.5f);
    // (12.5 - 10) / (20 - 10) = 0.25. The share is taken from the start of the range, not from
    // zero.
    EXPECT_FLOAT_EQ(fillRt->AnchorMax().x, 0.25f);
    EXPECT_FLOAT_EQ(handle.GetComponent<engine::RectTransform>()->AnchorMin().x, 0.25f);
    // The anchors can be read at once, but the size is checked after a layout pass: a quarter of
    // the 800 wide slider is 200.
    engine::Canvas::ForceUpdateCanvases();
    EXPECT_FLOAT_EQ(fillRt->Size().x, 200.0f);
}

TEST_F(Controls, ArrowKeysMoveTheSliderThatHasTheKeyboard) {
    auto& ageObject = Element("Age", nullptr, 540, 500, 800, 60);
    ageObject.AddComponent<engine::Image>();
    auto& age = ageObject.AddComponent<engine::Slider>();
    age.SetRange(0, 99);
    age.SetWholeNumbers(true);
    age.SetValue(30);
    auto& volumeObject = Element("Volume", nullptr, 540, 900, 800, 60);
    volumeObject.AddComponent<engine::Image>();
    auto& volume = volumeObject.AddComponent<engine::Slider>();
    volume.SetRange(0, 1);
    volume.SetValue(0.5f);
    Step();
    auto press = [&](SDL_Keycode key) {
        input->InjectKeyDown(key);
        Step();
    };

    // The one shown last has the keyboard; the other stays where it is.
    press(SDLK_RIGHT);
    EXPECT_FLOAT_EQ(volume.Value(), 0.55f) << "a twentieth of a range without whole numbers";
    EXPECT_FLOAT_EQ(age.Value(), 30.0f);

    // Pressing a slider hands it the keyboard.
    Click({540, 500});
    // The click also moves the slider: 540 is the middle of the bar, half of 99 is 49.5, and which
    // way that rounds is not this test's concern. So the value is read and the cases count from
    // it.
    const float pressed = age.Value();
    struct Case {
        SDL_Keycode key;
        float expected;
    };
    // The cases run in order, each from where the last one ended: from 49 it would go 48, 49, 99,
    // 99, 0, 0. With whole numbers a key moves by 1, not by a twentieth of the range.
    for (const Case& c : {Case{SDLK_LEFT, pressed - 1}, Case{SDLK_RIGHT, pressed}, Case{SDLK_END, 99},
                          Case{SDLK_RIGHT, 99}, Case{SDLK_HOME, 0}, Case{SDLK_LEFT, 0}}) {
        press(c.key);
        EXPECT_FLOAT_EQ(age.Value(), c.expected) << SDL_GetKeyName(c.key);
    }
    EXPECT_FLOAT_EQ(volume.Value(), 0.55f);

    // A slider that cannot be used ignores the keys.
    age.SetInteractable(false);
    // The cases above left the slider at 0, so End would show at once by taking it to 99.
    press(SDLK_END);
    EXPECT_FLOAT_EQ(age.Value(), 0.0f);
}

TEST_F(Controls, ScrollViewScrollsTallContentWithinItsBounds) {
    auto& viewport = Element("Viewport", nullptr, 540, 960, 1000, 600);
    viewport.AddComponent<engine::Image>();
    auto& scroll = viewport.AddComponent<engine::ScrollView>();
    auto& content = engine::GameObject::Create("Content", &viewport);
    auto& contentRt = content.AddComponent<engine::RectTransform>();
    auto& grid = content.AddComponent<engine::GridLayoutGroup>();
    // Ten cells in two columns make five rows of 200, so the content becomes 1000 high; two cells
    // of 500 fill the viewport's width.
    grid.SetColumnCount(2);
    grid.SetCellSize({500, 200});
    grid.SetFitContent(true);
    for (int i = 0; i < 10; ++i) engine::GameObject::Create("Cell", &content).AddComponent<engine::RectTransform>();
    scroll.SetContent(&contentRt);
    // No frame has run yet, so the grid is rebuilt by hand to give the content its height before
    // the limits are read: 1000 - 600 = 400.
    grid.Rebuild();
    EXPECT_FLOAT_EQ(contentRt.Size().y, 1000.0f);
    EXPECT_FLOAT_EQ(scroll.MaxScroll(), 400.0f);

    // Drag up by 300 pixels: the content follows the finger.
    input->InjectMouseDown(0, {540, 1100});
    Step();
    // One frame per move, through 1000, 900 and 800: 300 pixels in all, and none of them may be
    // lost to the start of the drag.
    for (int i = 1; i <= 3; ++i) {
        input->InjectMouseMove({540, 1100.0f - 100.0f * static_cast<float>(i)});
        Step();
    }
    EXPECT_FLOAT_EQ(scroll.ScrollPosition(), 300.0f - 0.0f);
    // A pull of 900 in total, with the pointer now above the viewport's top edge at 660; the drag
    // goes on but stops at 400.
    input->InjectMouseMove({540, 200});
    Step();
    EXPECT_FLOAT_EQ(scroll.ScrollPosition(), 400.0f) << "never past the end";
    input->InjectMouseUp(0, {540, 200});
    // Thirty frames give any movement left over from the drag time to run out; it must not carry
    // the content past either end.
    Step(30);
    EXPECT_GE(scroll.ScrollPosition(), 0.0f);
    EXPECT_LE(scroll.ScrollPosition(), 400.0f);

    // Content outside the viewport is clipped for input too.
    engine::Canvas::ForceUpdateCanvases();
    auto* firstCell = content.transform().Child(0)->gameObject().GetComponent<engine::RectTransform>();
    // The cell gets an image so that the missed raycast below comes from the clipping and not from
    // a cell with nothing to hit.
    firstCell->gameObject().AddComponent<engine::Image>();
    engine::Canvas::ForceUpdateCanvases();
    // At a scroll of 400 the first row lies from 260 to 460, wholly above the viewport's top at
    // 660. The point tested is on the cell but outside the viewport.
    const engine::Rect r = firstCell->ScreenRect();
    EXPECT_LT(r.y + r.h, 660.0f) << "scrolled above the viewport";
    EXPECT_EQ(canvas->Raycast({r.x + 10, r.y + r.h - 10}), nullptr);
}

// A page of 2000 units in a viewport of 600: the wheel over the viewport and,
// once switched on, the keys move it, always within its bounds.
TEST_F(Controls, ScrollViewTakesTheWheelOverItAndKeysOnlyWhenAsked) {
    auto& viewport = Element("Viewport", nullptr, 540, 960, 1000, 600);
    viewport.AddComponent<engine::Image>();
    auto& scroll = viewport.AddComponent<engine::ScrollView>();
    auto& content = engine::GameObject::Create("Content", &viewport);
    auto& contentRt = content.AddComponent<engine::RectTransform>();
    contentRt.SetSizeDelta({0.0f, 2000.0f});
    scroll.SetContent(&contentRt);
    scroll.SetLineStep(50.0f);
    Step();  // laid out
    ASSERT_FLOAT_EQ(scroll.MaxScroll(), 1400.0f);

    struct Case {
        const char* what;
        float start;
        SDL_Keycode key;     // SDLK_UNKNOWN: none
        float wheel;         // notches, > 0 away from the player
        engine::Vec2 mouse;  // where the pointer is
        float expected;
    };
    const engine::Vec2 over{540, 960};
    // Above the viewport, which starts at 660. The key cases put the pointer here to show that
    // keys work without it being over the view.
    const engine::Vec2 outside{540, 100};
    // A notch is one line of 50, so two make 100. A page is 600 - 50 = 550: from 1200 it would
    // reach 1750 and stops at 1400, from 300 upwards it would reach -250 and stops at 0.
    const std::vector<Case> cases = {
        {"wheel towards the player", 0, SDLK_UNKNOWN, -2, over, 100},
        {"wheel away", 300, SDLK_UNKNOWN, 1, over, 250},
        {"wheel stops at the top", 20, SDLK_UNKNOWN, 3, over, 0},
        {"wheel outside the viewport", 300, SDLK_UNKNOWN, -2, outside, 300},
        {"down arrow", 0, SDLK_DOWN, 0, outside, 50},
        {"up arrow", 300, SDLK_UP, 0, outside, 250},
        {"page down: the view less a line", 0, SDLK_PAGEDOWN, 0, outside, 550},
        {"space", 0, SDLK_SPACE, 0, outside, 550},
        {"page up stops at the top", 300, SDLK_PAGEUP, 0, outside, 0},
        {"end", 10, SDLK_END, 0, outside, 1400},
        {"page down stops at the end", 1200, SDLK_PAGEDOWN, 0, outside, 1400},
        {"home", 900, SDLK_HOME, 0, outside, 0},
    };
    for (const bool keyboard : {false, true}) {
        scroll.SetKeyboardScrolling(keyboard);
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(c.what) + (keyboard ? " (keys on)" : " (keys off)"));
            // Each case sets its own start, so none depends on the one before it.
            scroll.SetScrollPosition(c.start);
            input->InjectMouseMove(c.mouse);
            if (c.key != SDLK_UNKNOWN) input->InjectKeyDown(c.key);
            if (c.wheel != 0.0f) input->InjectWheel({0.0f, c.wheel});
            Step();
            const bool keyCase = c.key != SDLK_UNKNOWN;
            // Wheel cases must end the same in both rounds. With the keys off, a key case must
            // stay exactly where it started.
            EXPECT_FLOAT_EQ(scroll.ScrollPosition(), keyCase && !keyboard ? c.start : c.expected);
        }
    }
    // A notch is this frame's only: the next frame holds still.
    scroll.SetScrollPosition(300);
    Step();
    EXPECT_FLOAT_EQ(scroll.ScrollPosition(), 300.0f);
}

}  // namespace
