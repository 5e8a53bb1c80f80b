#include <gtest/gtest.h>

#include <deque>
#include <memory>

#include "game/core/Tools.h"
#include "game/race/cars/CarMotion.h"

namespace game {
namespace {

using engine::Vec2;

constexpr float kFrame = 1.0f / 60.0f;

// Lanes as straight rows of points 0.02 apart, starting where asked.
struct Lanes {
    std::deque<LaneState> lanes;
    LaneState& Add(Vec2 from, Vec2 step, int points, bool loop = false) {
        LaneState& lane = lanes.emplace_back();
        for (int i = 0; i < points; ++i) lane.points.push_back(from + step * static_cast<float>(i));
        lane.loopStart = loop;
        lane.index = static_cast<int>(lanes.size()) - 1;
        return lane;
    }
};

// Scripted draws for branch choices.
struct Draws {
    std::shared_ptr<std::deque<int>> values = std::make_shared<std::deque<int>>();
    RandomIndex Fn() const {
        auto v = values;
        return [v](int) {
            if (v->empty()) {
                ADD_FAILURE() << "unexpected draw";
                return 0;
            }
            const int x = v->front();
            v->pop_front();
            return x;
        };
    }
};

// A long lane leading into itself, so speed tests never meet a branch.
struct Ring {
    Lanes lanes;
    LaneState* lane;
    Ring() : lane(&lanes.Add({0, 0}, {0.02f, 0}, 5000)) { lane->nextPath = {lane}; }
};

TEST(CarMotion, RampsUpInAFifthOfASecondAndDownInHalfASecond) {
    Ring ring;
    CarMotion car;
    car.Position(ring.lane);
    car.Release();
    for (int frame = 1; frame <= 12; ++frame) {
        car.Update(kFrame);
        if (frame == 1) {
            EXPECT_NEAR(car.Speed(), 20.0f + 125.0f / 12.0f, 1e-3f);
        }
        if (frame == 11) {
            EXPECT_LT(car.Speed(), 145.0f);
        }
    }
    EXPECT_NEAR(car.Speed(), 145.0f, 1e-3f);
    for (int frame = 0; frame < 5; ++frame) car.Update(kFrame);
    EXPECT_NEAR(car.Speed(), 145.0f, 1e-3f);

    ASSERT_TRUE(car.SlowDown());
    car.Update(kFrame);
    // The ramp restarts at full speed, it does not brake from where it was.
    EXPECT_NEAR(car.Speed(), 145.0f - 125.0f / 30.0f, 1e-3f);
    for (int frame = 2; frame <= 30; ++frame) car.Update(kFrame);
    EXPECT_NEAR(car.Speed(), 20.0f, 1e-3f);
}

TEST(CarMotion, LiftingTheFingerRestartsTheRampFromSlowSpeed) {
    Ring ring;
    CarMotion car;
    car.Position(ring.lane);
    car.Release();
    for (int frame = 0; frame < 20; ++frame) car.Update(kFrame);
    car.SlowDown();
    for (int frame = 0; frame < 5; ++frame) car.Update(kFrame);
    EXPECT_GT(car.Speed(), 100.0f);  // still fast, part way down
    car.SpeedUp();
    car.Update(kFrame);
    EXPECT_NEAR(car.Speed(), 20.0f + 125.0f / 12.0f, 1e-3f);
}

TEST(CarMotion, PressingAWaitingCarDoesNothing) {
    Ring ring;
    CarMotion car;
    car.Position(ring.lane);
    EXPECT_FALSE(car.SlowDown());
    car.Update(kFrame);
    EXPECT_EQ(car.Speed(), 0.0f);
    EXPECT_EQ(car.Progress(), 0.0f);
    car.SpeedUp();  // lifting the finger restarts the speed-up ramp
    car.Release();
    car.Update(kFrame);
    EXPECT_NEAR(car.Speed(), 20.0f + 125.0f / 12.0f, 1e-3f);
}

TEST(CarMotion, BrakesForAboutHalfASecondAfterACrash) {
    Ring ring;
    CarMotion car;
    car.Position(ring.lane);
    car.Release();
    for (int frame = 0; frame < 20; ++frame) car.Update(kFrame);
    ASSERT_NEAR(car.Speed(), 145.0f, 1e-3f);
    car.Stop();
    int moving = 0;
    float lastProgress = car.Progress();
    while (car.Released() && moving < 100) {
        car.Update(kFrame);
        if (car.Progress() > lastProgress) ++moving;
        lastProgress = car.Progress();
    }
    EXPECT_EQ(moving, 29);  // 0.48 s at 60 frames per second
    EXPECT_FALSE(car.Released());
    EXPECT_LE(car.Speed(), 0.0f);
    // A pressed or released finger changes nothing once it has stopped.
    EXPECT_FALSE(car.SlowDown());
}

TEST(CarMotion, LaneEndCarriesWholePointsOnAndChangesLaneOncePerFrame) {
    Lanes lanes;
    LaneState& a = lanes.Add({0, 0}, {0.02f, 0}, 10);
    LaneState& b = lanes.Add({0.2f, 0}, {0.02f, 0}, 2);
    LaneState& c = lanes.Add({0.24f, 0}, {0.02f, 0}, 500);
    a.nextPath = {&b};
    b.nextPath = {&c};
    c.nextPath = {&c};
    CarMotion car({145, 20, 5, 2, 300, 1});
    car.Position(&a);
    car.Release();
    car.Update(1.0f);  // speed 0 in the first frame; the ramp reaches 145
    EXPECT_EQ(car.Lane(), &a);
    car.Update(0.1f);  // 14.5 points: past a (10 points) and past b (2), yet only onto b
    EXPECT_EQ(car.Lane(), &b);
    EXPECT_EQ(car.Progress(), 4.0f);  // rounded 14.5 -> 14 (even), minus 10
    car.Update(0.0f);
    EXPECT_EQ(car.Lane(), &c);
    EXPECT_EQ(car.Progress(), 2.0f);
    EXPECT_EQ(car.Position(), c.points[2]);
}

TEST(CarMotion, ForcedDirectionsWinOverTheBranchHistory) {
    Lanes lanes;
    LaneState& start = lanes.Add({0, 0}, {0.02f, 0}, 50);
    LaneState& left = lanes.Add({1, 0}, {0, 0.02f}, 50);
    LaneState& right = lanes.Add({1, 0}, {0, -0.02f}, 50);
    start.nextPath = {&left, &right};
    left.nextPath = {&start};
    right.nextPath = {&start};
    Draws draws;  // no draw may happen while forced lanes remain
    CarMotion car({}, draws.Fn());
    car.SetCarDirections({&right, &left});
    car.Position(&start);
    car.Release();
    std::vector<LaneState*> visited;
    for (int frame = 0; frame < 400 && visited.size() < 3; ++frame) {
        LaneState* before = car.Lane();
        car.Update(kFrame);
        if (car.Lane() != before) visited.push_back(car.Lane());
    }
    // right at the first lane end, then left (not a successor of right: forced anyway).
    ASSERT_GE(visited.size(), 2u);
    EXPECT_EQ(visited[0], &right);
    EXPECT_EQ(visited[1], &left);
    EXPECT_EQ(start.history.lastPathChoice, 0);  // forced choices leave the history alone
    EXPECT_EQ(start.history.penultimatePathChoice, -1);
}

TEST(CarMotion, LookAheadChoosesTheNextLaneBeforeTheCarGetsThere) {
    Lanes lanes;
    LaneState& a = lanes.Add({0, 0}, {0.02f, 0}, 100);
    LaneState& up = lanes.Add({2, 0}, {0, 0.02f}, 100);
    LaneState& down = lanes.Add({2, 0}, {0, -0.02f}, 100);
    a.nextPath = {&up, &down};
    up.nextPath = {&a};
    down.nextPath = {&a};
    Draws draws;
    draws.values->push_back(1);
    CarMotion car({}, draws.Fn());
    car.Position(&a);
    EXPECT_EQ(car.Heading(), -90.0f);  // facing along +x
    car.Release();
    for (;;) {
        car.Update(kFrame);
        if (car.Progress() + 35.0f >= 99.5f) break;  // the look-ahead point passed the end
        EXPECT_EQ(car.NextLane(), nullptr);
    }
    EXPECT_EQ(car.Lane(), &a);
    EXPECT_EQ(car.NextLane(), &down);
    EXPECT_LT(car.Heading(), -90.0f);  // already turning towards the lane going down
    while (car.Lane() == &a) car.Update(kFrame);
    EXPECT_EQ(car.Lane(), &down);
    EXPECT_EQ(car.NextLane(), nullptr);
}

// The branch of the loop-limit cases: x -> [loop, m], both back to x.
struct LoopBranch {
    Lanes lanes;
    LaneState* x;
    LaneState* loop;
    LaneState* m;
    LoopBranch() {
        x = &lanes.Add({0, 0}, {0.02f, 0}, 60);
        loop = &lanes.Add({1.2f, 0}, {0, 0.02f}, 60, true);
        m = &lanes.Add({1.2f, 0}, {0, -0.02f}, 60);
        x->nextPath = {loop, m};
        loop->nextPath = {x};
        m->nextPath = {x};
    }
};

TEST(CarMotion, EntersALoopAtMostTwiceBeforeItIsSteeredPast) {
    LoopBranch t;
    Draws draws;
    // loop; (history 0,0) m; loop (count 2); draws loop again -> avoided, m.
    *draws.values = {0, 1, 0, 0, 1};
    CarMotion car({}, draws.Fn());
    car.Position(t.x);
    EXPECT_EQ(car.GetNextPath(), t.loop);
    EXPECT_EQ(car.InLoopCount(), 1);
    EXPECT_EQ(car.GetNextPath(), t.m);
    EXPECT_EQ(car.InLoopCount(), 1);  // other lanes do not reset the count
    EXPECT_EQ(car.GetNextPath(), t.loop);
    EXPECT_EQ(car.InLoopCount(), 2);
    EXPECT_EQ(car.GetNextPath(), t.m);
    EXPECT_EQ(car.InLoop(), nullptr);
    EXPECT_EQ(car.InLoopCount(), 0);
    EXPECT_TRUE(draws.values->empty());
    // The history moved twice in that last choice: loop, then m.
    EXPECT_EQ(t.x->history.lastPathChoice, 1);
    EXPECT_EQ(t.x->history.penultimatePathChoice, 0);
}

TEST(CarMotion, ASingleWayIntoTheLoopCannotAvoidIt) {
    LoopBranch t;
    Lanes more;
    LaneState& y = more.Add({0, 1}, {0.02f, 0}, 60);
    y.nextPath = {t.loop};
    Draws draws;
    *draws.values = {0, 1, 0};
    CarMotion car({}, draws.Fn());
    car.Position(t.x);
    ASSERT_EQ(car.GetNextPath(), t.loop);  // 1
    ASSERT_EQ(car.GetNextPath(), t.m);
    ASSERT_EQ(car.GetNextPath(), t.loop);  // 2
    car.Position(&y);
    EXPECT_EQ(car.GetNextPath(), t.loop);
    EXPECT_EQ(car.InLoop(), t.loop);
    EXPECT_EQ(car.InLoopCount(), 1);  // entry 1 of a fresh loop
}

TEST(CarMotion, HeadingFacesTheTarget) {
    struct Case {
        Vec2 to;
        float heading;
    };
    for (const Case& c : std::vector<Case>{{{0, 1}, 0.0f}, {{1, 0}, -90.0f}, {{-1, 0}, 90.0f}, {{0, -1}, -180.0f}, {{1, 1}, -45.0f}}) {
        EXPECT_NEAR(Tools::LookFromTo({0, 0}, c.to), c.heading, 1e-4f) << c.to.x << "," << c.to.y;
    }
}

TEST(CarMotion, PausedGameLeavesTheCarWhereItIs) {
    Ring ring;
    CarMotion car;
    car.Position(ring.lane);
    car.Release();
    for (int frame = 0; frame < 30; ++frame) car.Update(kFrame);
    const float progress = car.Progress();
    const float speed = car.Speed();
    for (int frame = 0; frame < 30; ++frame) car.Update(0.0f);
    EXPECT_EQ(car.Progress(), progress);
    EXPECT_EQ(car.Speed(), speed);
}

}  // namespace
}  // namespace game
