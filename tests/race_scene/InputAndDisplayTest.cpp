/*
 * Checks how presses reach the cars and how the score display answers to points. The input tests
 * start a race, inject fingers or a mouse at a car's screen position, step two frames and read
 * whether the car's button is held; TouchManager has to be in the world for them. The remaining
 * tests drive the marker position, the lap counter and the add-car button directly, stepping
 * frames where a needle has to finish turning.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "engine/anim/Animator.h"
#include "engine/locale/Localization.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/race/display/LapCounter.h"
#include "game/race/display/ManualReleaser.h"
#include "game/race/display/ScorePoint.h"
#include "game/race/scene/TouchManager.h"
#include "tests/race_scene/RaceGameFixture.h"

namespace game::test {
namespace {

CarButton& ButtonOf(CarPrefab& car) { return *car.gameObject().FindChild("Button")->GetComponent<CarButton>(); }

// Needs a main camera. The position is that of the moment of the call, so for a moving car it is
// worked out right where the input is injected.
engine::Vec2 ScreenOf(const CarPrefab& car) { return engine::Camera::Main()->WorldToScreenPoint(car.transform().Position()); }

class RaceInputTest : public RaceGameTest {
protected:
    void SetUp() override {
        RaceGameTest::SetUp();
        engine::GameObject::Create("TouchManager").AddComponent<TouchManager>();
    }
};

TEST_F(RaceInputTest, ASecondFingerReleasesOnlyItsCar) {
    Game& g = StartRace(Rectangle({0.0f, 0.5f}, 6));
    g.ReleaseCar();
    Seconds(0.7f);
    // The next car enters only some time after the first is released, and the code below
    // dereferences it.
    ASSERT_NE(g.EnteringCar(), nullptr);
    CarPrefab& a = *g.Cars().front();
    CarPrefab& b = *g.EnteringCar();  // waiting at the start, away from a
    input->InjectFingerDown(1, ScreenOf(a));
    input->InjectFingerDown(2, ScreenOf(b));
    Step(2);
    EXPECT_TRUE(ButtonOf(a).Pressed());
    EXPECT_TRUE(ButtonOf(b).Pressed());
    // Finger 1 stays down throughout, so letting go must be matched to the car by finger and not
    // applied to every held button.
    input->InjectFingerUp(2, ScreenOf(b));
    Step(2);
    EXPECT_TRUE(ButtonOf(a).Pressed());
    EXPECT_FALSE(ButtonOf(b).Pressed());
}

TEST_F(RaceInputTest, OneFingerOnTwoOverlappingCarsHoldsBoth) {
    Game& g = StartRace(Rectangle({0.0f, 0.5f}, 6));
    CarPrefab& a = *g.EnteringCar();
    // This second car is made straight from its template and put on the start path, where the
    // entering car waits, so that one touch point covers both.
    engine::GameObject& other = *engine::Templates::Instantiate("test:car-B", race);
    CarPrefab& b = *other.GetComponent<CarPrefab>();
    b.Position(*g.GetTrackPrefab()->StartPath());
    Step();
    input->InjectFingerDown(4, ScreenOf(a));
    Step(2);
    EXPECT_TRUE(ButtonOf(a).Pressed());
    EXPECT_TRUE(ButtonOf(b).Pressed());
    // The single finger holds both cars, so lifting it must free both and not just the first one
    // found.
    input->InjectFingerUp(4, ScreenOf(a));
    Step(2);
    EXPECT_FALSE(ButtonOf(a).Pressed());
    EXPECT_FALSE(ButtonOf(b).Pressed());
}

TEST_F(RaceInputTest, ATapOnAButtonOverACarDoesNotReachIt) {
    Game& g = StartRace(Rectangle({0.0f, 0.5f}, 6));
    CarPrefab& car = *g.EnteringCar();
    auto& canvas = engine::GameObject::Create("Canvas");
    canvas.AddComponent<engine::Canvas>();
    auto& pause = engine::GameObject::Create("PauseButton", &canvas);
    // Stretched over the whole canvas, the button covers the car wherever it stands on the screen.
    pause.AddComponent<engine::RectTransform>().Stretch();
    pause.AddComponent<engine::Image>();
    pause.AddComponent<engine::Button>();
    Step();
    input->InjectMouseDown(0, ScreenOf(car));
    Step(2);
    EXPECT_FALSE(ButtonOf(car).Pressed());
}

TEST_F(RaceInputTest, APressHeldThroughTheCrashKeepsBraking) {
    Game& g = StartRace(Rectangle({0.0f, 0.5f}, 6));
    g.ReleaseCar();
    Seconds(0.3f);
    CarPrefab& car = *g.Cars().front();
    input->InjectMouseDown(0, ScreenOf(car));
    Step(2);
    // The press has to be in place before the crash; otherwise the checks at the end would say
    // nothing about a press held through it.
    ASSERT_TRUE(ButtonOf(car).Pressed());
    g.Crashed(engine::ContactPoint2D{});
    // The release comes after the crash and must be ignored: the button stays pressed and the car
    // goes on stopping.
    input->InjectMouseUp(0, ScreenOf(car));
    Step(2);
    EXPECT_TRUE(ButtonOf(car).Pressed()) << "not sped up once the race is over";
    EXPECT_TRUE(car.Stopping());
}

TEST(ScoreMarker, SitsBesideItsCheckpoint) {
    struct Case {
        float rotation;
        bool otherSide;
        engine::Vec2 offset;
    };
    // Turning the checkpoint draws the marker in by 0.55 times the sine of half the angle,
    // whichever way it turns. At 180 degrees that is the full 0.55, so 0.75 becomes 0.2 and -1.25
    // becomes -0.7. At 90 degrees it is about 0.389, which leaves 0.361 on the near side. The
    // height offset stays at -0.1.
    const float a90 = 0.55f * std::sin(45.0f * engine::Deg2Rad);
    const Case cases[] = {{0.0f, false, {0.75f, -0.1f}},   {0.0f, true, {-1.25f, -0.1f}},
                          {180.0f, false, {0.2f, -0.1f}},  {180.0f, true, {-0.7f, -0.1f}},
                          {90.0f, false, {0.75f - a90, -0.1f}}, {-90.0f, true, {a90 - 1.25f, -0.1f}}};
    engine::World world;
    for (const Case& c : cases) {
        auto& checkpoint = engine::GameObject::Create("Checkpoint");
        checkpoint.transform().SetPosition({3.0f, -2.0f});
        checkpoint.transform().SetRotation(c.rotation);
        const engine::Vec2 p = ScorePoint::MarkerPosition(checkpoint.transform(), c.otherSide);
        EXPECT_NEAR(p.x, 3.0f + c.offset.x, 1e-4f) << c.rotation << " " << c.otherSide;
        EXPECT_NEAR(p.y, -2.0f + c.offset.y, 1e-4f) << c.rotation << " " << c.otherSide;
    }
}

class LapCounterTest : public testsupport::WorldTest {
protected:
    LapCounterTest() {
        // The language decides how the points are grouped, and the test expects the English
        // "1,234". It is static state, so the destructor sets it again.
        engine::Localization::SetLanguage("en");
        auto& go = engine::GameObject::Create("LapCounter");
        text = &go.AddComponent<engine::Text>();
        needle = &engine::GameObject::Create("Needle", &go);
        counter = &go.AddComponent<LapCounter>();
        counter->SetPointsText(text);
        counter->SetNeedle(&needle->transform());
    }
    ~LapCounterTest() override { engine::Localization::SetLanguage(""); }
    // Brings the rotation into -180 to 180, so a needle stored at 337.5 degrees reads as -22.5.
    [[nodiscard]] float Angle() const { return std::remainder(needle->transform().LocalRotation(), 360.0f); }
    engine::Text* text;
    engine::GameObject* needle;
    LapCounter* counter;
};

TEST_F(LapCounterTest, TheNeedleTurnsHalfAStepFirstThenWholeSteps) {
    counter->PointScored(1);
    Step(60);
    EXPECT_EQ(text->GetText(), "1");
    // A whole step is 45 degrees. The first point turns half of that, and the second adds a whole
    // one: -22.5 - 45 = -67.5.
    EXPECT_NEAR(Angle(), -22.5f, 0.01f);
    counter->PointScored(2);
    Step(60);
    EXPECT_EQ(text->GetText(), "2");
    EXPECT_NEAR(Angle(), -67.5f, 0.01f);
    counter->PointScored(1234);
    // No frame is stepped here, because the text changes at once and only the needle takes time.
    // The number shown is the total passed in, not a count of calls.
    EXPECT_EQ(text->GetText(), "1,234");
}

TEST_F(LapCounterTest, ARestartBringsTheNeedleHomeAndTheNextPointTurnsHalfAStep) {
    for (int i = 1; i <= 3; ++i) counter->PointScored(i);
    Step(60);
    ASSERT_TRUE(Game::OnGameRestart().HasListeners());
    // Called directly, so only the counter reacts. The check before it makes sure that the restart
    // event has a listener at all.
    counter->OnGameRestart();  // what the race raises on a restart
    EXPECT_EQ(text->GetText(), "0");
    Step(60);
    EXPECT_NEAR(Angle(), 0.0f, 0.01f);
    counter->PointScored(1);
    Step(60);
    // The half step must be armed again by the restart; a whole one would end at -45.
    EXPECT_NEAR(Angle(), -22.5f, 0.01f);
}

TEST_F(RaceGameTest, TheAddCarButtonGlowsFromThePracticeThreshold) {
    PracticeConfigData row;
    row.numberOfCars = "2";
    // The row applies to two cars on the track, and its threshold is inclusive: 9 points leave the
    // button dark and 10 light it.
    row.nextThreshold = 10;
    StartRace(Rectangle({0.0f}, 6), true, {row});
    auto& go = engine::GameObject::Create("ManualReleaser");
    ManualReleaser::Parts parts;
    parts.addButton = &go.AddComponent<engine::Button>();
    parts.buttonAnimator = &go.AddComponent<engine::Animator>();
    parts.buttonAnimator->SetController(ManualReleaser::GlowController());
    auto& releaser = go.AddComponent<ManualReleaser>();
    releaser.SetParts(parts);
    releaser.SetRace(game);
    Step();
    releaser.Interactable(false);
    releaser.PromptRelease(2, 10);
    EXPECT_FALSE(releaser.Glowing()) << "no glow while a car is entering";
    releaser.Interactable(true);
    releaser.PromptRelease(2, 9);
    EXPECT_FALSE(releaser.Glowing());
    releaser.PromptRelease(2, 10);
    EXPECT_TRUE(releaser.Glowing());
    releaser.Interactable(false);
    // Disabling the button also puts out a glow that is already showing, without another prompt.
    EXPECT_FALSE(releaser.Glowing());
}

}  // namespace
}  // namespace game::test
