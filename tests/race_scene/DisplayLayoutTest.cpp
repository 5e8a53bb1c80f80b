/*
 * Checks where the race display puts its parts, in pixels and without drawing a picture. The
 * viewport conversion, the choice of marker place and the pause menu are tried on their own, while
 * the controls and markers are tried on a canvas filled by BuildRaceDisplay. Those canvas tests
 * override the screen size first, build a camera and the display, step two frames and force a
 * layout before they read screen rectangles. The size override is static state shared with other
 * tests, so the fixtures that set it also reset it.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "engine/render/Camera.h"
#include "engine/render/Screen.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/race/display/GameUI.h"
#include "game/race/display/PauseMenu.h"
#include "game/race/display/RaceDisplay.h"
#include "game/race/display/ScorePoint.h"
#include "game/race/display/TrackViewportArea.h"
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
    // The result is the viewport, flipped to a bottom-left origin, cut down to the safe area. In
    // OnlyABarBelow the flip gives y = 1920 - 0 - 1800 = 120. In SafeAreaInsideBars the viewport
    // spans x 555 to 1365 and the safe area starts at 600, which leaves a width of 765. Where the
    // two do not overlap, the whole screen is the answer rather than an empty rectangle.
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
    // The window's aspect of 1.78 is far above the camera's upper limit of 0.75, so the view
    // narrows to 0.75 x 1080 = 810 pixels with a 555 pixel bar on either side.
    void SetUp() override { engine::Screen::SetSizeOverride(engine::Vec2{1920.0f, 1080.0f}); }
    void TearDown() override {
        // The objects go while the overridden size still holds; only then does the screen return
        // to its own size for later tests.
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
    // The controls are looked up below TrackArea and not below the whole canvas, so one that is
    // hung elsewhere fails here even if it happens to sit inside the viewport.
    engine::GameObject* area = canvasObject.FindChild("GameUI")->FindChild("TrackArea");
    ASSERT_NE(area, nullptr);
    for (const char* name : {"PauseButton", "LapCounter", "ManualReleaser"}) {
        engine::GameObject* control = area->FindChild(name);
        ASSERT_NE(control, nullptr) << name;
        const Rect r = control->GetComponent<engine::RectTransform>()->ScreenRect();
        // Half a pixel of slack absorbs rounding in the layout. The bars are only at the sides, so
        // the viewport is as tall as the window and the vertical limits are 0 and 1080 whichever
        // way y runs.
        EXPECT_GE(r.x, viewport.x - 0.5f) << name;
        EXPECT_LE(r.x + r.w, viewport.x + viewport.w + 0.5f) << name;
        EXPECT_GE(r.y, viewport.y - 0.5f) << name;
        EXPECT_LE(r.y + r.h, viewport.y + viewport.h + 0.5f) << name;
    }
}

// Markers of checkpoints at the screen's edges stay whole on the screen, and
// none shows for a frame anywhere but beside its checkpoint.
class MarkerDisplay : public testsupport::WorldTest {
protected:
    // With an orthographic size of 5 the view is 10 units high, so 960 pixels give 96 pixels to a
    // unit and 540 pixels show 5.625 units across.
    void SetUp() override { engine::Screen::SetSizeOverride(engine::Vec2{540.0f, 960.0f}); }
    void TearDown() override {
        world.DestroyAll();
        engine::Screen::Reset();
    }
};

TEST_F(MarkerDisplay, MarkersAtTheEdgesStayOnTheScreen) {
    auto& camera = engine::GameObject::Create("Main Camera").AddComponent<engine::Camera>();
    camera.SetOrthographicSize(5.0f);
    auto& canvasObject = engine::GameObject::Create("Canvas");
    auto& canvas = canvasObject.AddComponent<engine::Canvas>();
    const RaceDisplay display = BuildRaceDisplay(canvasObject);
    Step(2);
    canvas.UpdateLayout();
    struct Case {
        const char* where;
        engine::Vec2 checkpoint;  // world units; the view is 5.625 x 10
        bool otherSide;
    };
    // Each edge case aims its marker off the screen. At the right edge an unrotated checkpoint at
    // x = 2.7 wants its marker 0.75 further on, at 3.45, but the view ends at 2.8125. The left one
    // uses the other side, which aims at -2.7 - 1.25 = -3.95. The middle case needs no push and
    // shows that the plain offset is kept.
    const Case cases[] = {{"right edge", {2.7f, 0.0f}, false}, {"left edge", {-2.7f, 0.0f}, true},
                          {"bottom", {0.0f, -4.95f}, false},    {"top right", {2.6f, 4.9f}, false},
                          {"middle", {0.0f, 0.0f}, false}};
    for (const Case& c : cases) {
        auto& checkpoint = engine::GameObject::Create("Checkpoint");
        checkpoint.transform().SetPosition(c.checkpoint);
        ScorePoint* marker = display.gameUI->ScorePoint(1, checkpoint.transform(), c.otherSide);
        ASSERT_NE(marker, nullptr) << c.where;
        // Only the layout runs between making the marker and measuring it, with no frame stepped,
        // so a marker that waited for its first update to find its place would be caught.
        canvas.UpdateLayout();
        const Rect r = marker->gameObject().GetComponent<engine::RectTransform>()->ScreenRect();
        EXPECT_GE(r.x, -0.5f) << c.where;
        EXPECT_LE(r.x + r.w, 540.5f) << c.where;
        EXPECT_GE(r.y, -0.5f) << c.where;
        EXPECT_LE(r.y + r.h, 960.5f) << c.where;
        // Right where it was made: beside its checkpoint (or pushed in from the edge), never at the centre.
        const engine::Vec2 centre{r.x + r.w * 0.5f, r.y + r.h * 0.5f};
        const engine::Vec2 aim = camera.WorldToScreenPoint(ScorePoint::MarkerPosition(checkpoint.transform(), c.otherSide));
        // Kept in as the marker will be once it has popped up to full size.
        const float scale = marker->transform().LocalScale().x;
        // The marker starts smaller than full size while it pops up, so its measured half size is
        // divided by its current scale. At a scale of 0.5, a width of 40 pixels gives a full half
        // width of 40. The scale must not be zero at this point.
        const engine::Vec2 half{r.w * 0.5f / scale, r.h * 0.5f / scale};
        EXPECT_LT(std::fabs(centre.x - std::clamp(aim.x, half.x, 540.0f - half.x)), 2.0f) << c.where;
        EXPECT_LT(std::fabs(centre.y - std::clamp(aim.y, half.y, 960.0f - half.y)), 2.0f) << c.where;
        // Marker and checkpoint are removed together, and a frame is stepped, so that the next
        // case starts with a marker of its own instead of adding to this one.
        engine::GameObject::Destroy(marker->gameObject());
        engine::GameObject::Destroy(checkpoint);
        Step();
    }
}

TEST_F(MarkerDisplay, PointsScoredCloseTogetherAddUpOnOneMarker) {
    engine::GameObject::Create("Main Camera").AddComponent<engine::Camera>().SetOrthographicSize(5.0f);
    auto& canvasObject = engine::GameObject::Create("Canvas");
    canvasObject.AddComponent<engine::Canvas>();
    const RaceDisplay display = BuildRaceDisplay(canvasObject);
    Step(2);
    auto& crossing = engine::GameObject::Create("Crossing");
    auto& beside = engine::GameObject::Create("Beside");  // the other lane's checkpoint at the crossing
    beside.transform().SetPosition({0.3f, 0.2f});
    auto& far = engine::GameObject::Create("Far");
    far.transform().SetPosition({0.0f, -3.5f});
    auto score = [&](engine::GameObject& checkpoint) { return display.gameUI->ScorePoint(1, checkpoint.transform(), false); };
    auto live = [&] { return canvasObject.GetComponentsInChildren<ScorePoint>().size(); };

    ScorePoint* first = score(crossing);
    // The same pointer coming back means the point was added to the existing marker. The
    // checkpoint beside the crossing is about 0.36 units away and still joins it, while the far
    // one, 3.5 units away, does not.
    EXPECT_EQ(score(crossing), first);
    EXPECT_EQ(score(beside), first);
    EXPECT_EQ(first->Points(), 3);
    EXPECT_EQ(first->gameObject().GetComponentsInChildren<engine::Text>().front()->GetText(), "+3");
    EXPECT_NE(score(far), first) << "a point elsewhere has its own marker";
    EXPECT_EQ(live(), 2u);

    // Once a marker fades, a new point starts a new one rather than reviving it.
    Step(static_cast<int>(ScorePoint::Lifetime * 0.7f / kDt));
    // Guards the check below: a marker that had not begun to fade would rightly take the next
    // point itself.
    ASSERT_TRUE(first->Fading());
    EXPECT_NE(score(crossing), first);
}

TEST(MarkerPlace, BesideItsCheckpointUnlessACarIsThere) {
    // GameObject::Create is not told which world to use, so one has to exist before the first
    // object is made.
    engine::World world;
    auto& checkpoint = engine::GameObject::Create("Checkpoint");
    checkpoint.transform().SetPosition({1.0f, 2.0f});
    const std::vector<engine::Vec2> places = ScorePoint::MarkerPlaces(checkpoint.transform(), false);
    ASSERT_EQ(places.size(), 4u);
    // Its own side first, as the race has always put it.
    EXPECT_EQ(places[0], ScorePoint::MarkerPosition(checkpoint.transform(), false));
    EXPECT_EQ(places[1], ScorePoint::MarkerPosition(checkpoint.transform(), true));
    struct Case {
        const char* name;
        std::vector<engine::Vec2> cars;
        std::size_t expected;  // index into places
    };
    // The places are tried in order and the first with no car within CarClearance wins, so each
    // case blocks one more than the last. In NoRoom three places have a car right on them and the
    // third has one 0.3 away, which makes index 2 the farthest from the cars.
    const Case cases[] = {
        {"NoCars", {}, 0},
        {"CarFarAway", {{-2.0f, -3.0f}}, 0},
        {"CarOnItsSide", {places[0] + engine::Vec2{0.1f, 0.0f}}, 1},
        {"CarsOnBothSides", {places[0], places[1]}, 2},
        {"OnlyBelowIsFree", {places[0], places[1], places[2]}, 3},
        // No room anywhere: the place farthest from the cars.
        {"NoRoom", {places[0], places[1], places[2] + engine::Vec2{0.3f, 0.0f}, places[3]}, 2},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(ScorePoint::ClearOfCars(places, c.cars, ScorePoint::CarClearance), places[c.expected]) << c.name;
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
    // Restart sits 190 below Resume (-670 against -480). That row distance is what the window and
    // the button have to give up when Resume goes.
    restart.Place({0.5f, 1.0f}, {0.5f, 0.5f}, {0.0f, -670.0f}, {580.0f, 150.0f});
    auto& menu = window.AddComponent<PauseMenu>();
    menu.SetParts({&windowRect, &title, &resume, &restart, "Paused", "Race over"});
    EXPECT_EQ(title.GetText(), "Paused");

    menu.SetRaceOver(true);
    EXPECT_FALSE(resume.ActiveSelf());
    // Restart moves up into the row Resume left, and the window shrinks by the same 190, from 820
    // to 630.
    EXPECT_FLOAT_EQ(restart.AnchoredPosition().y, -480.0f);
    EXPECT_FLOAT_EQ(windowRect.SizeDelta().y, 630.0f);
    EXPECT_EQ(title.GetText(), "Race over");
    menu.SetRaceOver(true);  // twice changes nothing more
    // Shrinking from the current height instead of the original one would give 440 here.
    EXPECT_FLOAT_EQ(windowRect.SizeDelta().y, 630.0f);

    menu.SetRaceOver(false);  // a restarted race can be paused again
    // Everything must come back to the values set at the start, because the same menu serves the
    // restarted race.
    EXPECT_TRUE(resume.ActiveSelf());
    EXPECT_FLOAT_EQ(restart.AnchoredPosition().y, -670.0f);
    EXPECT_FLOAT_EQ(windowRect.SizeDelta().y, 820.0f);
    EXPECT_EQ(title.GetText(), "Paused");
}

}  // namespace
}  // namespace game::test
