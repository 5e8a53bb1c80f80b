// Car motion through the scene components: a car built from its template,
// driven frame by frame over a small fixture track.
#include <gtest/gtest.h>

#include "game/race/cars/CarRenderer.h"
#include "game/race/cars/CarTemplate.h"

#include <cmath>

#include "engine/core/Time.h"
#include "engine/physics/Collider2D.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/render/TrailRenderer.h"
#include "game/race/cars/CarAnimator.h"
#include "game/race/cars/CarBody.h"
#include "game/race/cars/CarMotion.h"
#include "tests/race_cars/RaceFixture.h"

namespace game::test {
namespace {

using engine::Vec2;

// Three straight lanes of 4 units (201 points) end to end along y, then back to the first.
TrackData Corridor() {
    return TrackFrom(nlohmann::json::array({StraightLane("a", {0, -6}, {0, -2}, {"b"}), StraightLane("b", {0, -2}, {0, 2}, {"c"}),
                                            StraightLane("c", {0, 2}, {0, 6}, {"a"})}),
                     "a");
}

// X branches into the loop L or the way M; both lead back to X.
TrackData LoopJunction() {
    // The order of X's successors gives the draws their meaning: 0 is L, 1 is M. The final true
    // marks L as a loop start, which is what the loop limit counts. M begins one unit to the side
    // of X's end, so lanes need not touch to be linked.
    return TrackFrom(nlohmann::json::array({StraightLane("x", {0, 0}, {0, 1}, {"l", "m"}),
                                            StraightLane("l", {0, 1}, {0, 2}, {"x"}, true),
                                            StraightLane("m", {1, 1}, {1, 2}, {"x"})}),
                     "x");
}

class CarComponent : public RaceTest {};

// Follows one car through its states in the order the game needs them: built, positioned
// (waiting), blinking, released. Positioning turns the body's collider into a trigger and
// releasing turns it back, while the button has a collider of its own.
TEST_F(CarComponent, TemplateBuildsBodyTrailsAndTapAreaAndWaitsAsATrigger) {
    TrackPrefab& track = BuildTrack(Corridor());
    CarPrefab& car = BuildCar();
    ASSERT_NE(car.Body(), nullptr);
    engine::GameObject& body = car.Body()->gameObject();
    EXPECT_NE(body.GetComponent<engine::Rigidbody2D>(), nullptr);
    ASSERT_NE(body.GetComponent<engine::Collider2D>(), nullptr);
    EXPECT_EQ(car.Trails().size(), 2u);
    engine::GameObject* button = car.gameObject().FindChild("Button");
    ASSERT_NE(button, nullptr);
    ASSERT_NE(button->GetComponent<engine::Collider2D>(), nullptr);
    EXPECT_TRUE(button->GetComponent<engine::Collider2D>()->IsTrigger());

    car.Position(*track.StartPath());
    EXPECT_TRUE(body.GetComponent<engine::Collider2D>()->IsTrigger());
    EXPECT_FALSE(car.Released());
    // Placed on point 0 of the start lane, facing along it (+y: no turn).
    EXPECT_NEAR(car.transform().Position().x, 0.0f, 1e-4f);
    EXPECT_NEAR(car.transform().Position().y, -6.0f, 1e-4f);
    // The remainder folds the angle into -180 to 180, so a rotation of 360 also counts as no turn.
    EXPECT_NEAR(std::remainder(car.transform().Rotation(), 360.0f), 0.0f, 1e-3f);

    // Waiting: see-through at its brightest, drawn under the cars that drive.
    auto* animator = car.gameObject().GetComponent<CarAnimator>();
    auto* renderer = body.GetComponent<CarRenderer>();
    ASSERT_NE(renderer, nullptr);
    EXPECT_LE(animator->Alpha(), CarAnimator::WaitingAlpha);
    EXPECT_LT(renderer->SortingOrder(), CarSorting::Body);
    car.Blink();
    EXPECT_TRUE(animator->GetBool("Blink"));
    EXPECT_LE(animator->Alpha(), CarAnimator::WaitingAlpha);
    // A quarter of a second into the blink the car must have dimmed below its waiting brightness.
    Step(15);
    EXPECT_LT(animator->Alpha(), CarAnimator::WaitingAlpha);
    Step(30);
    EXPECT_FALSE(car.Released());  // a waiting car does not move
    EXPECT_NEAR(car.transform().Position().y, -6.0f, 1e-4f);

    car.Release();
    EXPECT_FALSE(animator->GetBool("Blink"));
    EXPECT_FLOAT_EQ(animator->Alpha(), 1.0f);
    EXPECT_EQ(renderer->SortingOrder(), CarSorting::Body);
    EXPECT_FALSE(body.GetComponent<engine::Collider2D>()->IsTrigger());
    EXPECT_TRUE(car.Released());
}

// Speeds run between 20 and 145 points per second. Speeding up adds 125 / 12 = 10.4 per frame, so
// frame 11 is at about 134.6 and frame 12 at 145. Slowing down takes off 125 / 30 = 4.2 per frame,
// so frame 29 is still at about 24.2. Checking the frame before each end pins the length of the
// ramp, not just its final speed.
TEST_F(CarComponent, RampsUpIn0_2sAndDownIn0_5sWhilePressed) {
    TrackPrefab& track = BuildTrack(Corridor());
    CarPrefab& car = BuildCar();
    car.Position(*track.StartPath());
    car.Release();
    Step(11);
    EXPECT_LT(car.CarSpeed(), 145.0f);
    Step(1);  // 12 frames = 0.2 s
    EXPECT_FLOAT_EQ(car.CarSpeed(), 145.0f);

    car.SlowDown();
    for (const auto& t : car.Trails()) EXPECT_TRUE(t->Emitting());
    Step(29);
    EXPECT_GT(car.CarSpeed(), 20.0f);
    Step(1);  // 30 frames = 0.5 s
    EXPECT_NEAR(car.CarSpeed(), 20.0f, 1e-3f);

    car.SpeedUp();
    for (const auto& t : car.Trails()) EXPECT_FALSE(t->Emitting());
    Step(12);
    EXPECT_FLOAT_EQ(car.CarSpeed(), 145.0f);
}

TEST_F(CarComponent, TransformFollowsTheLanePointAndFacesTheLookAheadPoint) {
    TrackPrefab& track = BuildTrack(Corridor());
    CarPrefab& car = BuildCar();
    car.Position(*track.StartPath());
    car.Release();
    // 240 frames cover roughly 567 of the 603 points in the corridor, so the car crosses two lane
    // changes but does not finish the lap.
    for (int frame = 0; frame < 240; ++frame) {
        Step();
        const Path* lane = car.CurrentPath();
        // Has to be an ASSERT, since the lane is dereferenced right after.
        ASSERT_NE(lane, nullptr);
        const Vec2 expected = lane->GetPosition(car.CarProgress());
        ASSERT_NEAR(car.transform().Position().x, expected.x, 1e-4f) << frame;
        ASSERT_NEAR(car.transform().Position().y, expected.y, 1e-4f) << frame;
        // Straight up the corridor: the heading stays 0 (facing +y).
        if (car.transform().Position().y < 5.0f) {
            ASSERT_NEAR(std::remainder(car.transform().Rotation(), 360.0f), 0.0f, 1e-2f) << frame;
        }
    }
}

// A press on a waiting car is ignored, so no brake marks start. Lifting the finger begins the
// speed-up ramp afresh, and the full 12 frames after the release still end at 145.
TEST_F(CarComponent, PressedBeforeReleaseKeepsItsSpeedAndLiftingRestartsTheRamp) {
    TrackPrefab& track = BuildTrack(Corridor());
    CarPrefab& car = BuildCar();
    car.Position(*track.StartPath());
    car.SlowDown();
    for (const auto& t : car.Trails()) EXPECT_FALSE(t->Emitting());
    car.SpeedUp();
    car.Release();
    Step(12);
    EXPECT_FLOAT_EQ(car.CarSpeed(), 145.0f);
}

TEST_F(CarComponent, ChoosesTheNextLaneWhenTheLookAheadPointReachesTheLaneEnd) {
    TrackPrefab& track = BuildTrack(Corridor());
    CarPrefab& car = BuildCar();
    Path& a = Lane(track, "a");
    Path& b = Lane(track, "b");
    car.Position(a);
    car.Release();
    // Progress counts points. Lane a has 201, so the last index is 200 and the lane ends half a
    // point later, at 200.5. With the look-ahead of 35, the next lane must be known from progress
    // 165.5 on and not before.
    const float lastPoint = static_cast<float>(a.PathPoints().size()) - 0.5f;
    bool sawChoiceAhead = false;
    for (int frame = 0; frame < 120 && car.CurrentPath() == &a; ++frame) {
        Step();
        // Moving onto b clears the next lane, so the comparison below holds only while the car is
        // on a.
        if (car.CurrentPath() != &a) break;
        const bool lookAheadPast = car.CarProgress() + 35.0f >= lastPoint;
        EXPECT_EQ(car.NextPath() != nullptr, lookAheadPast) << frame;
        if (car.NextPath() != nullptr) {
            EXPECT_EQ(car.NextPath(), &b);
            sawChoiceAhead = true;
        }
    }
    // Without this the test would also pass if the next lane were never seen ahead of the change.
    EXPECT_TRUE(sawChoiceAhead);
    EXPECT_EQ(car.CurrentPath(), &b);
    EXPECT_EQ(car.NextPath(), nullptr);
}

TEST_F(CarComponent, ForcedDirectionsWinOverTheLaneGraph) {
    TrackPrefab& track = BuildTrack(LoopJunction());
    Path& x = Lane(track, "x");
    Path& l = Lane(track, "l");
    Path& m = Lane(track, "m");
    x.SetRandom(Draws({0}));  // left to itself, X would take L first
    CarPrefab& car = BuildCar();
    car.Position(x);
    car.SetCarDirections({&m, &l});  // a forced lane need not follow the one before
    car.Release();
    // The starting lane is entry 0, so the two forced lanes are entries 1 and 2. L is not a
    // successor of M, which shows that the forced list is followed without asking the graph.
    std::vector<Path*> visited{car.CurrentPath()};
    for (int frame = 0; frame < 600 && visited.size() < 4; ++frame) {
        Step();
        if (car.CurrentPath() != visited.back()) visited.push_back(car.CurrentPath());
    }
    ASSERT_GE(visited.size(), 3u);
    EXPECT_EQ(visited[1], &m);
    EXPECT_EQ(visited[2], &l);
}

// X's history, as (last, penultimate), goes from (0, -1) to (0, 0) after L, (1, 0) after M and (0,
// 1) after the second L. The third L is recorded too, giving (0, 0), and is then avoided, so the
// remaining draws 0 and 1 end on M.
TEST_F(CarComponent, EntersALoopAtMostTwiceBeforeItIsSteeredPast) {
    TrackPrefab& track = BuildTrack(LoopJunction());
    Path& x = Lane(track, "x");
    Path& l = Lane(track, "l");
    Path& m = Lane(track, "m");
    // X's draws: L, (history forces M), L, then L a third time, which the loop limit turns into M.
    x.SetRandom(Draws({0, 1, 0, 0, 1}));
    CarPrefab& car = BuildCar();
    car.Position(x);
    car.Release();
    std::vector<Path*> afterX;
    Path* previous = car.CurrentPath();
    for (int frame = 0; frame < 2000 && afterX.size() < 4; ++frame) {
        Step();
        // Records just the lanes entered from X, one per branch choice; the returns to X are left
        // out.
        if (car.CurrentPath() != previous && previous == &x) afterX.push_back(car.CurrentPath());
        previous = car.CurrentPath();
    }
    ASSERT_EQ(afterX.size(), 4u);
    EXPECT_EQ(afterX[0], &l);
    EXPECT_EQ(afterX[1], &m);
    EXPECT_EQ(afterX[2], &l);
    EXPECT_EQ(afterX[3], &m);
    // Steering past the loop also clears the record, so a later entry counts from one again.
    EXPECT_EQ(car.Motion().InLoop(), nullptr);
    EXPECT_EQ(car.Motion().InLoopCount(), 0);
}

// Braking takes off 300 points per second squared, or 5 per frame, so 145 is gone after 29 frames.
// The bounds of 28 and 30 leave room for rounding.
TEST_F(CarComponent, BrakesOnTheCrashEventFor29FramesThenStops) {
    FakeRace fake;  // the crash is raised by the race holding the instance
    TrackPrefab& track = BuildTrack(Corridor());
    CarPrefab& car = BuildCar();
    car.Position(*track.StartPath());
    car.Release();
    Step(20);
    ASSERT_FLOAT_EQ(car.CarSpeed(), 145.0f);
    RaceController::ReportFirstCrash(fake);
    EXPECT_TRUE(car.Stopping());
    for (const auto& t : car.Trails()) EXPECT_TRUE(t->Emitting());
    int moving = 0;
    // Progress restarts on each lane, so the distance below is valid only within one lane. The car
    // is about 36 points along here and brakes for about 35 more, well short of the 201 points of
    // lane a.
    const float from = car.CarProgress();
    float last = from;
    while (car.Released() && moving < 100) {
        Step();
        // The step in which the car comes to rest is not counted as a moving frame.
        if (car.Released()) {
            ++moving;
            EXPECT_GT(car.CarProgress(), last) << "still moving along its lane, frame " << moving;
            last = car.CarProgress();
        }
    }
    EXPECT_FALSE(car.Released());
    EXPECT_GE(moving, 28);  // 145 / 300 s = 0.48 s
    EXPECT_LE(moving, 30);
    // About v^2 / 2a = 35 points of braking distance.
    EXPECT_NEAR(last - from, 145.0f * 145.0f / 600.0f, 3.0f);
    const Vec2 stopped = car.transform().Position();
    Step(10);
    EXPECT_EQ(car.transform().Position(), stopped);
    // Brake marks were laid while it slowed down.
    EXPECT_GT(car.Trails()[0]->PointCount(), 0u);
}

// The crash event is static and outlives the cars, so a car has to take its listener off when it
// is destroyed; otherwise the report at the end would call into a dead object.
TEST_F(CarComponent, ADestroyedCarNoLongerHearsTheCrashEvent) {
    FakeRace fake;  // the crash is raised by the race holding the instance
    TrackPrefab& track = BuildTrack(Corridor());
    CarPrefab& car = BuildCar();
    car.Position(*track.StartPath());
    EXPECT_TRUE(RaceController::OnCrash().HasListeners());
    // The car is destroyed from inside a running frame, and the reference to it must not be used
    // after the step.
    engine::GameObject::Create("Cleaner").AddComponent<DestroyInFrame>(car.gameObject());
    Step();
    EXPECT_FALSE(RaceController::OnCrash().HasListeners());
    RaceController::ReportFirstCrash(fake);  // nothing left to call
}

// Frames keep running at time scale 0, so this shows that the car's motion depends on scaled time
// and not on the number of frames.
TEST_F(CarComponent, PausedTimeHoldsTheCarsStill) {
    TrackPrefab& track = BuildTrack(Corridor());
    CarPrefab& car = BuildCar();
    car.Position(*track.StartPath());
    car.Release();
    Step(20);
    const Vec2 at = car.transform().Position();
    engine::Time::SetTimeScale(0.0f);
    Step(30);
    // The scale is a static setting, so it is put back for whatever runs next. No step follows, so
    // this cannot move the car before the comparison.
    engine::Time::SetTimeScale(1.0f);
    EXPECT_EQ(car.transform().Position(), at);
}

}  // namespace
}  // namespace game::test
