// Contacts through the components and the real physics: crashes between car
// bodies, checkpoint entries, and waiting cars that touch nothing.
#include <gtest/gtest.h>

#include "game/race/cars/CarBody.h"
#include "game/race/track/Checkpoint.h"
#include "tests/data/TrackFixture.h"
#include "tests/race_cars/RaceFixture.h"

namespace game::test {
namespace {

using engine::Vec2;

// Two lanes along the x axis in opposite directions, each leading into the other.
TrackData HeadOn() {
    return TrackFrom(nlohmann::json::array({StraightLane("east", {-3, 0}, {3, 0}, {"west"}),
                                            StraightLane("west", {3, 0}, {-3, 0}, {"east"})}),
                     "east");
}

class RaceContacts : public PhysicsRaceTest {};

TEST_F(RaceContacts, TwoCarsDrivenIntoEachOtherBothStopAndTheCrashIsReportedTwice) {
    TrackPrefab& track = BuildTrack(HeadOn());
    CarPrefab& a = BuildCar();
    CarPrefab& b = BuildCar();
    a.Position(Lane(track, "east"));
    b.Position(Lane(track, "west"));
    a.Release();
    b.Release();
    for (int frame = 0; frame < 300 && fake.crashes.empty(); ++frame) Step();
    ASSERT_EQ(fake.crashes.size(), 2u);
    EXPECT_FALSE(a.Released());
    EXPECT_FALSE(b.Released());
    for (const Vec2& p : fake.crashes) {
        EXPECT_NEAR(p.x, 0.0f, 0.5f);  // they meet halfway
        EXPECT_NEAR(p.y, 0.0f, 0.3f);
    }
    // Stopped where they touched: nothing moves any more, and the contact is not reported again.
    const Vec2 at = a.transform().Position();
    Step(30);
    EXPECT_EQ(a.transform().Position(), at);
    EXPECT_EQ(fake.crashes.size(), 2u);
}

TEST_F(RaceContacts, TheFirstCrashMakesEveryOtherCarBrake) {
    TrackPrefab& track = BuildTrack(HeadOn());
    CarPrefab& a = BuildCar();
    CarPrefab& b = BuildCar();
    CarPrefab& far = BuildCar();
    a.Position(Lane(track, "east"));
    b.Position(Lane(track, "west"));
    a.Release();
    b.Release();
    Step(30);
    far.Position(Lane(track, "east"));  // far behind a, on the same lane
    far.Release();
    for (int frame = 0; frame < 300 && fake.crashes.empty(); ++frame) Step();
    ASSERT_FALSE(fake.crashes.empty());
    EXPECT_TRUE(far.Stopping());
    EXPECT_TRUE(far.Released());  // it brakes for a while before it stands still
    for (int frame = 0; frame < 60 && far.Released(); ++frame) Step();
    EXPECT_FALSE(far.Released());
}

TEST_F(RaceContacts, AWaitingCarIsATriggerAndCausesNoCrash) {
    TrackPrefab& track = BuildTrack(HeadOn());
    CarPrefab& moving = BuildCar();
    CarPrefab& waiting = BuildCar();
    moving.Position(Lane(track, "east"));
    moving.Release();
    waiting.Position(Lane(track, "west"));  // on the moving car's way, not released
    waiting.Blink();
    const Vec2 waitingAt = waiting.transform().Position();
    for (int frame = 0; frame < 200; ++frame) Step();  // drives right through it and on
    EXPECT_TRUE(fake.crashes.empty());
    EXPECT_TRUE(moving.Released());
    EXPECT_FALSE(moving.Stopping());
    EXPECT_EQ(moving.CurrentPath(), &Lane(track, "west"));
    EXPECT_EQ(waiting.transform().Position(), waitingAt);
}

TEST_F(RaceContacts, ACheckpointScoresEveryEntryWithItsSide) {
    nlohmann::json j = SmallTrackJson();  // a circle through one checkpoint on its left side
    j["checkpoints"][0]["pointOnOtherSide"] = true;
    TrackLoadResult loaded = ParseTrack(j.dump(), "small.json");
    ASSERT_TRUE(loaded) << loaded.error;
    TrackPrefab& track = BuildTrack(*loaded.track);
    engine::Transform& checkpoint = track.gameObject().GetComponentInChildren<Checkpoint>()->transform();
    CarPrefab& car = BuildCar();
    car.Position(*track.StartPath());
    car.Release();
    int passes = 0;
    Vec2 previous = car.transform().Position();
    for (int frame = 0; frame < 60 * 14; ++frame) {
        Step();
        const Vec2 now = car.transform().Position();
        if (now.x < 0.0f && previous.y > 0.0f && now.y <= 0.0f) ++passes;
        previous = now;
    }
    EXPECT_GE(passes, 3);
    ASSERT_EQ(static_cast<int>(fake.points.size()), passes);
    for (std::size_t i = 0; i < fake.points.size(); ++i) {
        EXPECT_EQ(fake.points[i], &checkpoint);
        EXPECT_TRUE(fake.otherSides[i]);
    }
}

TEST_F(RaceContacts, ALaneLayoutThroughOneCheckpointTwiceScoresTwiceALap) {
    // Up the y axis and straight back down: one box across both directions.
    TrackPrefab& track = BuildTrack(TrackFrom(
        nlohmann::json::array({StraightLane("up", {0, -3}, {0, 3}, {"down"}), StraightLane("down", {0, 3}, {0, -3}, {"up"})}),
        "up", nlohmann::json::array({{{"position", {0, 0}}, {"size", {1, 0.3}}}})));
    CarPrefab& car = BuildCar();
    car.Position(*track.StartPath());
    car.Release();
    int laps = 0;
    for (int frame = 0; frame < 60 * 12; ++frame) {
        Path* before = car.CurrentPath();
        Step();
        if (before != car.CurrentPath() && car.CurrentPath() == track.StartPath()) ++laps;
    }
    ASSERT_GE(laps, 2);
    // Two entries per lap, plus the one on the way up of the lap under way.
    EXPECT_GE(static_cast<int>(fake.points.size()), 2 * laps);
    EXPECT_LE(static_cast<int>(fake.points.size()), 2 * laps + 2);
}

TEST_F(RaceContacts, CarsWithoutARaceControllerStillStopEachOther) {
    RaceController::Release(fake);  // tools and previews run cars without one
    TrackPrefab& track = BuildTrack(HeadOn());
    CarPrefab& a = BuildCar();
    CarPrefab& b = BuildCar();
    a.Position(Lane(track, "east"));
    b.Position(Lane(track, "west"));
    a.Release();
    b.Release();
    for (int frame = 0; frame < 300 && (a.Released() || b.Released()); ++frame) Step();
    EXPECT_FALSE(a.Released());
    EXPECT_FALSE(b.Released());
    RaceController::Claim(fake);
}

}  // namespace
}  // namespace game::test
