/*
 * Runs races in simulated time and checks when cars enter, which car count a point is booked
 * under, and what restart, pause and crash do. Each test builds its race with StartRace from a
 * list of schedule times in seconds and a limit on the number of cars, then calls ReleaseCar
 * itself, the step that otherwise comes at the countdown's end. A placed car is first the
 * EnteringCar, and CarsCount includes it only once it has been released. Seconds moves the clock,
 * so the waits are chosen to land just before or just after a deadline.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "engine/core/Time.h"
#include "tests/race_scene/RaceGameFixture.h"

namespace game::test {
namespace {

TEST_F(RaceGameTest, TheFirstCarWaitsForTheCountdownThenLeavesAtOnce) {
    Game& g = StartRace(Rectangle({0.0f, 5.0f, 5.0f}, 6));
    ASSERT_NE(g.EnteringCar(), nullptr);
    EXPECT_EQ(g.CarsCount(), 0);
    Seconds(3.0f);
    EXPECT_EQ(g.CarsCount(), 0) << "only the countdown's end releases the first car";
    g.ReleaseCar();
    EXPECT_EQ(g.CarsCount(), 1);
    EXPECT_EQ(g.EnteringCar(), nullptr);
}

TEST_F(RaceGameTest, ScheduledCarsComeAfterTheirTimeAndTheTwoSecondWait) {
    Game& g = StartRace(Rectangle({0.0f, 5.0f, 5.0f}, 6));
    g.ReleaseCar();
    Seconds(4.9f);
    EXPECT_EQ(g.EnteringCar(), nullptr);
    Seconds(0.2f);
    ASSERT_NE(g.EnteringCar(), nullptr) << "car 2 is placed 5 s after car 1 left";
    // Car 2 was placed about 5.0 s in, so its wait ends near 7.0 s: this check falls at 4.9 + 0.2
    // + 1.8 = 6.9 s, the next one at 7.3 s.
    Seconds(1.8f);
    EXPECT_EQ(g.CarsCount(), 1) << "it blinks for at least 2 s";
    Seconds(0.4f);
    EXPECT_EQ(g.CarsCount(), 2);
    Seconds(5.1f);
    ASSERT_NE(g.EnteringCar(), nullptr) << "car 3 follows 5 s after car 2";
    Seconds(2.5f);
    EXPECT_EQ(g.CarsCount(), 3);
    Seconds(20.0f);
    EXPECT_EQ(g.CarsCount(), 3) << "the schedule has three rows";
    EXPECT_EQ(g.EnteringCar(), nullptr);
}

TEST_F(RaceGameTest, ACarWaitsUntilEveryCarIsTwoAndAHalfUnitsAway) {
    Game& g = StartRace(Rectangle({0.0f, 0.5f}, 6));
    g.ReleaseCar();
    CarPrefab* first = g.Cars().front();
    first->ForceStop();  // stays on the start
    // Ten seconds far exceed the 0.5 s schedule time and the 2 s wait, so distance alone holds car
    // 2 back.
    Seconds(10.0f);
    ASSERT_NE(g.EnteringCar(), nullptr);
    EXPECT_EQ(g.CarsCount(), 1);
    EXPECT_LT(engine::Vec2::Distance(first->transform().Position(), g.EnteringCar()->transform().Position()),
              Game::ReleaseClearance);
}

TEST_F(RaceGameTest, NoCarBeyondMaxCars) {
    Game& g = StartRace(Rectangle({0.0f, 0.0f, 0.0f, 0.0f}, 2));
    g.ReleaseCar();
    Seconds(8.0f);
    EXPECT_EQ(g.CarsCount(), 2);
    // Asks for a car directly, past the schedule, and the limit of 2 still holds.
    g.PositionCar(true);
    EXPECT_EQ(g.EnteringCar(), nullptr);
}

TEST_F(RaceGameTest, PointsCountByTheNumberOfCars) {
    Game& g = StartRace(Rectangle({0.0f, 1.0f}, 6));
    g.ReleaseCar();
    engine::Transform& checkpoint = race->transform();
    g.Point(checkpoint, false);
    g.Point(checkpoint, false);
    Seconds(1.1f);  // car 2 placed, still entering
    // Points belong to the number of released cars, not to a car. The entry for 2 appears with 0
    // as soon as car 2 is placed, while CarsCount is still 1.
    EXPECT_EQ(g.PointsPerCar(), (std::map<std::int32_t, std::int32_t>{{1, 2}, {2, 0}}));
    Seconds(3.0f);
    ASSERT_EQ(g.CarsCount(), 2);
    for (int i = 0; i < 3; ++i) g.Point(checkpoint, false);
    EXPECT_EQ(g.PointsPerCar(), (std::map<std::int32_t, std::int32_t>{{1, 2}, {2, 3}}));
    EXPECT_EQ(g.TotalPoints(), 5);
}

TEST_F(RaceGameTest, ARestartContinuesTheLineup) {
    Game& g = StartRace(Rectangle({0.0f, 0.5f}, 6));
    const std::vector<std::string> lineup = g.CarRange();
    ASSERT_EQ(lineup.size(), 3U);
    g.ReleaseCar();
    Seconds(3.0f);
    ASSERT_EQ(g.CarsCount(), 2);
    g.Restart();
    ASSERT_NE(g.EnteringCar(), nullptr);
    // Cars 1 and 2 used lineup[0] and lineup[1], so the restarted race opens with lineup[2]
    // instead of going back to the front.
    EXPECT_EQ("test:car-" + g.EnteringCar()->gameObject().Name(), lineup[2]);
    EXPECT_EQ(g.CarsCount(), 0);
    EXPECT_TRUE(g.PointsPerCar().size() == 1 && g.PointsPerCar().at(1) == 0);
    EXPECT_FALSE(g.IsGameOver());
}

TEST_F(RaceGameTest, PausingStopsCarsWaitsAndTheTimer) {
    Game& g = StartRace(Rectangle({0.0f, 3.0f}, 6));
    g.ReleaseCar();
    Seconds(2.0f);
    const engine::Vec2 at = g.Cars().front()->transform().Position();
    const int time = g.GameTime();
    g.Pause();
    Seconds(10.0f);
    EXPECT_EQ(g.Cars().front()->transform().Position(), at);
    EXPECT_EQ(g.GameTime(), time);
    EXPECT_EQ(g.EnteringCar(), nullptr) << "the schedule's wait stands still";
    g.Unpause();
    // Car 2 was due 3.0 s after the release and 2.0 s had passed before the pause, so 1.1 s more
    // is enough only if the paused time was not counted and the earlier 2 s were kept.
    Seconds(1.1f);
    EXPECT_NE(g.EnteringCar(), nullptr);
    EXPECT_GE(g.GameTime(), time + 1);
}

TEST_F(RaceGameTest, TheFirstCrashEndsTheRaceAndStopsTheTimer) {
    Game& g = StartRace(Rectangle({0.0f, 0.5f}, 6));
    int finished = 0;
    auto sub = Game::OnGameFinished().Subscribe([&] { ++finished; });
    g.ReleaseCar();
    Seconds(3.2f);
    engine::ContactPoint2D contact;
    contact.point = {1.0f, 2.0f};
    g.Crashed(contact);
    g.Crashed(contact);  // the other car's report of the same crash
    EXPECT_TRUE(g.IsGameOver());
    EXPECT_EQ(finished, 1);
    const int time = g.GameTime();
    Seconds(3.0f);
    EXPECT_EQ(g.GameTime(), time);
    g.PositionCar(true);
    EXPECT_EQ(g.EnteringCar(), nullptr) << "no car enters after the crash";
}

}  // namespace
}  // namespace game::test
