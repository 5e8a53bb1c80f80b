// The gallery scene driven by injected taps, as a player would use it: the
// popup opens and closes with its animation and lets taps through once closed.
#include <gtest/gtest.h>

#include "app/GalleryPopup.h"
#include "app/GalleryScene.h"
#include "engine/anim/Animator.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/ScrollView.h"
#include "engine/ui/Toggle.h"
#include "tests/engine_ui/UiFixture.h"

namespace {

// Builds the whole gallery scene on a 1080 by 1920 screen and operates it by pointer alone,
// finding objects by name and pressing at the centre of their current screen rectangles. The
// constructor sets the screen size, adds the input system, builds the scene and runs one step, so
// each test starts from a scene that has already been updated once. The tests then read the popup,
// toggle and scroll components to see what the taps and drags did.
class GalleryScene : public testsupport::WorldTest {
protected:
    GalleryScene() {
        engine::Screen::SetSizeOverride(engine::Vec2{1080.0f, 1920.0f});
        input = &world.AddSystem<engine::InputSystem>();
        app::BuildGalleryScene();
        Step();
    }
    ~GalleryScene() override {
        // The objects are destroyed while the screen override is still in force.
        world.DestroyAll();
        engine::Screen::Reset();
    }
    // The name must belong to an object that has a RectTransform, as the result is used right
    // after the lookup.
    engine::Vec2 CentreOf(const std::string& name) {
        engine::GameObject* go = world.Find(name);
        EXPECT_NE(go, nullptr) << name;
        return go->GetComponent<engine::RectTransform>()->ScreenRect().Center();
    }
    // Press and release get a step each, so the scene sees the button held for one update before
    // it goes up.
    void Tap(engine::Vec2 p) {
        input->InjectMouseDown(0, p);
        Step();
        input->InjectMouseUp(0, p);
        Step();
    }
    engine::InputSystem* input = nullptr;
};

TEST_F(GalleryScene, PopupOpensClosesAndThenLetsTapsThrough) {
    auto* popup = world.Find("Popup")->GetComponent<app::gallery::GalleryPopup>();
    auto* animator = popup->gameObject().GetComponent<engine::Animator>();
    auto* group = popup->gameObject().GetComponent<engine::CanvasGroup>();
    EXPECT_FALSE(group->BlocksRaycasts());

    Tap(CentreOf("OpenPopup"));
    EXPECT_EQ(animator->CurrentStateName(), "Opening");
    EXPECT_FALSE(popup->IsOpen()) << "open only once the opening animation has ended";
    // Thirty steps are enough for the opening animation to finish; closing below gets the same.
    Step(30);
    EXPECT_TRUE(popup->IsOpen());
    EXPECT_FLOAT_EQ(group->Alpha(), 1.0f);

    // The open popup covers the menu: a tap on a menu button is caught by the backdrop.
    auto* sounds = world.Find("Sounds")->GetComponent<engine::Toggle>();
    // Later checks compare with this value, so the test does not depend on whether the toggle
    // starts on or off.
    const bool soundsBefore = sounds->IsOn();
    Tap(CentreOf("Sounds"));
    EXPECT_EQ(sounds->IsOn(), soundsBefore);

    Tap(CentreOf("Home"));
    Step(30);
    EXPECT_EQ(animator->CurrentStateName(), "Closed");
    EXPECT_FALSE(popup->IsOpen());
    EXPECT_FLOAT_EQ(group->Alpha(), 0.0f);
    Tap(CentreOf("Sounds"));
    EXPECT_NE(sounds->IsOn(), soundsBefore) << "the closed popup no longer blocks";
}

TEST_F(GalleryScene, GarageScrollsByDragging) {
    auto* scroll = world.Find("GarageView")->GetComponent<engine::ScrollView>();
    ASSERT_NE(scroll, nullptr);
    EXPECT_GT(scroll->MaxScroll(), 0.0f);
    const engine::Vec2 from = CentreOf("GarageView");
    input->InjectMouseDown(0, from);
    Step();
    for (int i = 1; i <= 4; ++i) {
        // Each move is measured from the starting point, so the pointer ends 160 above it, in
        // steps of 40.
        input->InjectMouseMove(from - engine::Vec2{0, 40.0f * static_cast<float>(i)});
        Step();
    }
    input->InjectMouseUp(0, from - engine::Vec2{0, 160});
    Step();
    // The bound is looser than the 160 dragged, but the content must overflow its view by more
    // than 100 for it to hold.
    EXPECT_GT(scroll->ScrollPosition(), 100.0f);
}

}  // namespace
