#include <gtest/gtest.h>

#include "engine/render/Camera.h"
#include "engine/render/Screen.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/race/display/PauseMenu.h"
#include "game/race/display/TrackViewportArea.h"
#include "game/scenes/RaceDisplay.h"
#include "tests/support/WorldFixture.h"

namespace game::test {
namespace {

using engine::Rect;

TEST(TrackViewportArea, FlipsTheViewportAndKeepsInsideTheSafeArea) {
    struct Case {
        const char* name;
        Rect viewport;  // pixels, y down
        Rect safe;      // pixels, origin bottom left
        float w, h;
        Rect expected;  // origin bottom left
    };
    const Case cases[] = {
        {"WholeScreen", {0, 0, 1080, 1920}, {0, 0, 1080, 1920}, 1080, 1920, {0, 0, 1080, 1920}},
        {"BarsLeftAndRight", {555, 0, 810, 1080}, {0, 0, 1920, 1080}, 1920, 1080, {555, 0, 810, 1080}},
        {"BarsAboveAndBelow", {0, 100, 1080, 1720}, {0, 0, 1080, 1920}, 1080, 1920, {0, 100, 1080, 1720}},
        // Top-anchored viewport: the flip puts the free strip at the bottom.
        {"OnlyABarBelow", {0, 0, 1080, 1800}, {0, 0, 1080, 1920}, 1080, 1920, {0, 120, 1080, 1800}},
        {"NotchAndHomeBar", {0, 0, 1080, 1920}, {0, 96, 1080, 1728}, 1080, 1920, {0, 96, 1080, 1728}},
        {"SafeAreaInsideBars", {555, 0, 810, 1080}, {600, 40, 1200, 1000}, 1920, 1080, {600, 40, 765, 1000}},
        {"NothingInCommon", {0, 0, 100, 100}, {500, 500, 100, 100}, 1080, 1920, {0, 0, 1080, 1920}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(TrackViewportArea::AreaFor(c.viewport, c.safe, c.w, c.h), c.expected) << c.name;
    }
}

// The display built as the race scene builds it, on a wide window with the
// race camera's letter-boxing: every control stays over the track's viewport.
class WideRaceDisplay : public testsupport::WorldTest {
protected:
    void SetUp() override { engine::Screen::SetSizeOverride(engine::Vec2{1920.0f, 1080.0f}); }
    void TearDown() override {
        world.DestroyAll();
        engine::Screen::Reset();
    }
};

TEST_F(WideRaceDisplay, ControlsSitInsideTheTrackViewport) {
    auto& camera = engine::GameObject::Create("Main Camera").AddComponent<engine::Camera>();
    camera.SetAspectRange(0.45f, 0.75f);
    auto& canvasObject = engine::GameObject::Create("Canvas");
    auto& canvas = canvasObject.AddComponent<engine::Canvas>();
    BuildRaceDisplay(canvasObject);
    Step(2);
    canvas.UpdateLayout();
    const Rect viewport = camera.CurrentView().pixelRect;
    ASSERT_LT(viewport.w, 1000.0f);  // the window really is letter-boxed
    engine::GameObject* area = canvasObject.FindChild("GameUI")->FindChild("TrackArea");
    ASSERT_NE(area, nullptr);
    for (const char* name : {"PauseButton", "LapCounter", "ManualReleaser"}) {
        engine::GameObject* control = area->FindChild(name);
        ASSERT_NE(control, nullptr) << name;
        const Rect r = control->GetComponent<engine::RectTransform>()->ScreenRect();
        EXPECT_GE(r.x, viewport.x - 0.5f) << name;
        EXPECT_LE(r.x + r.w, viewport.x + viewport.w + 0.5f) << name;
        EXPECT_GE(r.y, viewport.y - 0.5f) << name;
        EXPECT_LE(r.y + r.h, viewport.y + viewport.h + 0.5f) << name;
    }
}

TEST(PauseMenu, RaceOverTakesTheResumeRowAwayAndBringsItBack) {
    engine::World world;
    auto& window = engine::GameObject::Create("Window");
    auto& windowRect = window.AddComponent<engine::RectTransform>();
    windowRect.Place({0.5f, 0.5f}, {0.5f, 0.5f}, {0.0f, 0.0f}, {860.0f, 820.0f});
    auto& title = engine::GameObject::Create("Title", &window).AddComponent<engine::Text>();
    auto& resume = engine::GameObject::Create("Resume", &window);
    resume.AddComponent<engine::RectTransform>().Place({0.5f, 1.0f}, {0.5f, 0.5f}, {0.0f, -480.0f}, {580.0f, 150.0f});
    auto& restart = engine::GameObject::Create("Restart", &window).AddComponent<engine::RectTransform>();
    restart.Place({0.5f, 1.0f}, {0.5f, 0.5f}, {0.0f, -670.0f}, {580.0f, 150.0f});
    auto& menu = window.AddComponent<PauseMenu>();
    menu.SetParts({&windowRect, &title, &resume, &restart, "Paused", "Race over"});
    EXPECT_EQ(title.GetText(), "Paused");

    menu.SetRaceOver(true);
    EXPECT_FALSE(resume.ActiveSelf());
    EXPECT_FLOAT_EQ(restart.AnchoredPosition().y, -480.0f);
    EXPECT_FLOAT_EQ(windowRect.SizeDelta().y, 630.0f);
    EXPECT_EQ(title.GetText(), "Race over");
    menu.SetRaceOver(true);  // twice changes nothing more
    EXPECT_FLOAT_EQ(windowRect.SizeDelta().y, 630.0f);

    menu.SetRaceOver(false);  // a restarted race can be paused again
    EXPECT_TRUE(resume.ActiveSelf());
    EXPECT_FLOAT_EQ(restart.AnchoredPosition().y, -670.0f);
    EXPECT_FLOAT_EQ(windowRect.SizeDelta().y, 820.0f);
    EXPECT_EQ(title.GetText(), "Paused");
}

}  // namespace
}  // namespace game::test
