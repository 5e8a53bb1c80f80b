// Who gets pointer events: the topmost element, groups that hide or lock a
// subtree, drags and the clicks they cancel, and the input's over-UI answer.
#include <gtest/gtest.h>

#include <vector>

#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "tests/engine_ui/UiFixture.h"

namespace {

using engine::Vec2;

// Mouse and touch events are injected into the input system and take effect when Step runs a
// frame, so the tests inject, step, and then read what the buttons and handlers saw. Elements
// stand on the fixture's canvas, where a later sibling lies above an earlier one. Clicks are
// counted through a subscription to the button, while drags are written down by a component on the
// parent of the pressed button. The parameterised group test uses the same helpers and makes one
// click per row of its table.
struct ClickCounter {
    // The handler holds this, so a counter has to stay where it was built. As a local of a test it
    // goes away before the fixture destroys the world.
    explicit ClickCounter(engine::Button& b) : sub(b.OnClick().Subscribe([this] { ++count; })) {}
    int count = 0;
    engine::Subscription sub;
};

class PointerEvents : public uitest::UiTest {
protected:
    engine::Button& ButtonAt(const std::string& name, engine::GameObject* parent, float x, float y, float w = 200, float h = 100) {
        auto& go = Element(name, parent, x, y, w, h);
        go.AddComponent<engine::Image>();
        return go.AddComponent<engine::Button>();
    }
};

TEST_F(PointerEvents, TopmostElementTakesTheClick) {
    auto& back = ButtonAt("Back", nullptr, 500, 500, 400, 400);
    auto& front = ButtonAt("Front", nullptr, 500, 500, 200, 200);
    // A label on top that is not a raycast target must not steal the click.
    auto& label = Element("Label", nullptr, 500, 500, 300, 300);
    label.AddComponent<engine::Text>().SetText("Go");
    ClickCounter backClicks(back);
    ClickCounter frontClicks(front);

    Click({500, 500});
    EXPECT_EQ(frontClicks.count, 1);
    EXPECT_EQ(backClicks.count, 0);

    // Back spans x 300 to 700, the label 350 to 650 and the front button 400 to 600, so this click
    // also has to pass through the label.
    Click({360, 500});  // outside the front button, inside the back one
    EXPECT_EQ(frontClicks.count, 1);
    EXPECT_EQ(backClicks.count, 1);

    // Reordering siblings changes who is on top.
    back.transform().SetAsLastSibling();
    Click({500, 500});
    EXPECT_EQ(backClicks.count, 2);
    EXPECT_EQ(frontClicks.count, 1);
}

TEST_F(PointerEvents, ReleasingOutsideThePressedButtonIsNoClick) {
    auto& b = ButtonAt("B", nullptr, 300, 300);
    ClickCounter clicks(b);
    input->InjectMouseDown(0, {300, 300});
    // The press gets a frame of its own, so that Pressed() can be seen before the pointer leaves.
    // The button covers 200 to 400 by 250 to 350, far from the release point.
    Step();
    EXPECT_TRUE(b.Pressed());
    input->InjectMouseMove({800, 1200});
    Step();
    input->InjectMouseUp(0, {800, 1200});
    Step();
    EXPECT_EQ(clicks.count, 0);
    EXPECT_FALSE(b.Pressed());
}

struct GroupCase {
    const char* name;
    float alpha;
    bool interactable;
    bool blocks;
    int frontClicks;  // the button inside the group
    int backClicks;   // a button behind the group
};

class GroupBlocking : public PointerEvents, public ::testing::WithParamInterface<GroupCase> {};

TEST_P(GroupBlocking, GroupDecidesForItsSubtree) {
    const GroupCase& c = GetParam();
    auto& back = ButtonAt("Back", nullptr, 540, 960, 600, 600);
    auto& panel = Element("Panel", nullptr, 540, 960, 600, 600);
    auto& group = panel.AddComponent<engine::CanvasGroup>();
    group.SetAlpha(c.alpha);
    group.SetInteractable(c.interactable);
    group.SetBlocksRaycasts(c.blocks);
    auto& inner = Element("Row", &panel, 300, 300, 10, 10);  // nested: the group covers grandchildren
    // Row is centred on the panel at (540, 960), so its top-left corner is (535, 955), and that is
    // the centre of this button. It covers 385 to 685 by 805 to 1105, which holds the tap point.
    auto& front = ButtonAt("Front", &inner, 0, 0, 300, 300);
    ClickCounter backClicks(back);
    ClickCounter frontClicks(front);

    Click({540, 960});
    EXPECT_EQ(frontClicks.count, c.frontClicks) << c.name;
    EXPECT_EQ(backClicks.count, c.backClicks) << c.name;
}

// GoogleTest puts the string from the lambda into the test's name, so the case names must be
// unique and made of letters and digits.
INSTANTIATE_TEST_SUITE_P(
    CanvasGroups, GroupBlocking,
    ::testing::Values(GroupCase{"visible", 1.0f, true, true, 1, 0},
                      // Invisible: the player cannot see it, so the tap goes to what is behind.
                      GroupCase{"alpha0", 0.0f, true, true, 0, 1},
                      // Locked but shown: the tap is caught and does nothing.
                      GroupCase{"notInteractable", 1.0f, false, true, 0, 0},
                      GroupCase{"noRaycasts", 1.0f, true, false, 0, 1},
                      // What a hidden panel sets: all three off.
                      GroupCase{"hiddenPanel", 0.0f, false, false, 0, 1}),
    [](const ::testing::TestParamInfo<GroupCase>& p) { return std::string(p.param.name); });

TEST_F(PointerEvents, ButtonNotInteractableIgnoresClicksAndIsTinted) {
    auto& b = ButtonAt("B", nullptr, 300, 300);
    ClickCounter clicks(b);
    b.SetInteractable(false);
    Click({300, 300});
    EXPECT_EQ(clicks.count, 0);
    EXPECT_EQ(b.TargetGraphic()->Tint(), b.Colors().disabled);

    b.SetInteractable(true);
    input->InjectMouseDown(0, {300, 300});
    Step();
    EXPECT_EQ(b.TargetGraphic()->Tint(), b.Colors().pressed);
    input->InjectMouseUp(0, {300, 300});
    Step();
    EXPECT_EQ(clicks.count, 1);
    // The pointer still rests on the button after the release, and the normal tint is expected all
    // the same.
    EXPECT_EQ(b.TargetGraphic()->Tint(), b.Colors().normal);
}

class DragRecorder : public engine::Component,
                     public engine::IBeginDragHandler,
                     public engine::IDragHandler,
                     public engine::IEndDragHandler {
public:
    void OnBeginDrag(engine::PointerEventData& e) override {
        ++begins;
        // The place where the pointer went down, not where the movement first counted as a drag.
        start = e.pressPosition;
    }
    void OnDrag(engine::PointerEventData& e) override {
        ++drags;
        // The sum matches the distance at the end only if no movement is dropped, the one that
        // starts the drag included.
        total += e.delta;
    }
    void OnEndDrag(engine::PointerEventData& e) override {
        ++ends;
        end = e.position;
        distance = e.position - e.pressPosition;
    }
    int begins = 0, drags = 0, ends = 0;
    Vec2 start, end, total, distance;
};

TEST_F(PointerEvents, DragIsReportedWithStartAndEnd) {
    auto& strip = Element("Strip", nullptr, 540, 960, 1000, 400);
    strip.AddComponent<engine::Image>();
    auto& rec = strip.AddComponent<DragRecorder>();
    // A button on the strip: the drag starts on it and takes over.
    auto& b = ButtonAt("Slide", &strip, 500, 200, 300, 300);
    ClickCounter clicks(b);

    const Vec2 from{540, 960};
    constexpr float kDistance = -180.0f;  // a swipe to the left
    input->InjectMouseDown(0, from);
    Step();
    // Six moves of -30, one per frame, take x from 510 down to 360. The check on drags accepts one
    // call fewer than there are moves, but the summed deltas must still give -180.
    for (int i = 1; i <= 6; ++i) {
        input->InjectMouseMove(from + Vec2{kDistance * static_cast<float>(i) / 6.0f, 0.0f});
        Step();
    }
    input->InjectMouseUp(0, from + Vec2{kDistance, 0});
    Step();

    EXPECT_EQ(rec.begins, 1);
    EXPECT_EQ(rec.ends, 1);
    EXPECT_GE(rec.drags, 5);
    EXPECT_EQ(rec.start, from);
    EXPECT_EQ(rec.end, (from + Vec2{kDistance, 0}));
    EXPECT_FLOAT_EQ(rec.distance.x, kDistance);
    EXPECT_FLOAT_EQ(rec.total.x, kDistance);
    EXPECT_EQ(clicks.count, 0) << "a drag cancels the click of the button it started on";
    EXPECT_FALSE(b.Pressed());
}

TEST_F(PointerEvents, SmallMoveBelowThresholdStillClicks) {
    auto& strip = Element("Strip", nullptr, 540, 960, 1000, 400);
    strip.AddComponent<engine::Image>();
    auto& rec = strip.AddComponent<DragRecorder>();
    auto& b = ButtonAt("Slide", &strip, 500, 200, 300, 300);
    ClickCounter clicks(b);
    input->InjectMouseDown(0, {540, 960});
    Step();
    // A move of (5, 2), about 5.4 pixels, stays under the drag threshold and the release still
    // falls on the button. Without a begin there must be no end either.
    input->InjectMouseMove({545, 962});
    Step();
    input->InjectMouseUp(0, {545, 962});
    Step();
    EXPECT_EQ(rec.begins, 0);
    EXPECT_EQ(rec.ends, 0);
    EXPECT_EQ(clicks.count, 1);
}

TEST_F(PointerEvents, TouchesAreDeliveredLikeTheMouse) {
    auto& b = ButtonAt("B", nullptr, 300, 300);
    ClickCounter clicks(b);
    input->InjectFingerDown(3, {300, 300});
    Step();
    input->InjectFingerUp(3, {300, 300});
    Step();
    EXPECT_EQ(clicks.count, 1);
    input->InjectFingerDown(4, {300, 300});
    Step();
    // A cancel names only the finger. Finger 4 went down on the button, so the count would reach 2
    // if this were taken for a release.
    input->InjectFingerCancel(4);
    Step();
    EXPECT_EQ(clicks.count, 1) << "a cancelled touch is no click";
}

TEST_F(PointerEvents, PointerOverUiAnswersForInput) {
    auto& panel = Element("Panel", nullptr, 540, 300, 400, 200);
    panel.AddComponent<engine::Image>();
    input->InjectMouseMove({540, 300});
    Step();
    EXPECT_TRUE(engine::Input::IsPointerOverUi());
    input->InjectMouseMove({540, 1500});
    Step();
    EXPECT_FALSE(engine::Input::IsPointerOverUi());

    // A hidden panel is not "over the interface".
    auto& group = panel.AddComponent<engine::CanvasGroup>();
    group.SetAlpha(0.0f);
    group.SetBlocksRaycasts(false);
    // The same point as in the first check, so the group added in between is what changes the
    // answer.
    input->InjectMouseMove({540, 300});
    Step();
    EXPECT_FALSE(engine::Input::IsPointerOverUi());
}

}  // namespace
