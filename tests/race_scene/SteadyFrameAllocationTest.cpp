// Once a race runs, a frame allocates nothing: the whole race scene (controller,
// cars, input, physics, the race display's logic, no drawing) with the
// autopilot holding cars, counted through a global operator new for this test
// executable. Frames that create or destroy objects or routines are left out:
// a point's marker is a new object (destroyed when its animation ends) and the
// needle's swing a new routine.
#include <gtest/gtest.h>

#include <cstdlib>
#include <new>
#include <vector>

#include "engine/anim/AnimatorSystem.h"
#include "engine/core/GameObject.h"
#include "engine/core/Paths.h"
#include "engine/input/Input.h"
#include "engine/physics/PhysicsSystem.h"
#include "engine/render/Screen.h"
#include "engine/ui/UiSystem.h"
#include "game/race/cars/Autopilot.h"
#include "game/race/scene/Game.h"
#include "game/scenes/GameScene.h"
#include "tests/support/DataDirFixture.h"

#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
// Sanitizers bring their own allocator: counting is for the plain build.
#define LANELOOP_COUNT_ALLOCATIONS 0
#else
#define LANELOOP_COUNT_ALLOCATIONS 1
#endif

namespace {
// Per thread: the frame runs on this one, while music is rendered on workers.
thread_local long allocations = 0;
}  // namespace

#if LANELOOP_COUNT_ALLOCATIONS
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"
void* operator new(std::size_t n) {
    ++allocations;
    if (void* p = std::malloc(n == 0 ? 1 : n)) return p;
    throw std::bad_alloc();
}
void operator delete(void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
#pragma GCC diagnostic pop
#endif

namespace game::test {
namespace {

class SteadyFrameTest : public testsupport::GameTest {
protected:
    void TearDown() override {
        GameScene::SetSettings({});
        GameTest::TearDown();
    }
};

TEST_F(SteadyFrameTest, ARunningRaceAllocatesNothingPerFrame) {
    if (!LANELOOP_COUNT_ALLOCATIONS) GTEST_SKIP() << "allocations are counted in the plain build only";
    engine::Paths::SetContentDir(LANELOOP_TEST_CONTENT_DIR);
    world.AddSystem<engine::InputSystem>();
    world.AddSystem<engine::PhysicsSystem>();
    // As the game runs it: the interface and the animators too (hidden popups stay out of the fingers' way).
    engine::UiSystem::Of(world);
    engine::AnimatorSystem::Of(world);
    engine::Screen::SetSize(1080, 1920);
    PreferencesManager::SetActiveTrack("pretzel");
    GameScene::SetSettings({.autoplay = true, .track = {}, .skipTutorial = false});
    world.RegisterScene(GameScene::Name, GameScene::Build);
    world.LoadSceneNow(GameScene::Name);
    Step();
    Game* race = Game::Instance();
    ASSERT_NE(race, nullptr);
    // The lineup out (four cars by 35 s on this track), every list at its size.
    Step(60 * 45);
    ASSERT_FALSE(race->IsGameOver());
    ASSERT_GE(race->CarsCount(), 4);

    const Autopilot* driver = world.Find("Autopilot") != nullptr ? world.Find("Autopilot")->GetComponent<Autopilot>() : nullptr;
    ASSERT_NE(driver, nullptr);
    // A press or a lift of the driver's fingers is handled in the frame after it
    // (like a player's tap, an event, not the steady frame).
    long pressesBefore = driver->Presses();
    int heldBefore = driver->HeldCars();
    int quiet = 0;
    std::vector<int> allocatingFrames;
    for (int frame = 0; frame < 600; ++frame) {
        const int points = race->TotalPoints();
        const int cars = race->CarsCount();
        const std::size_t objects = world.ObjectCount();
        const std::size_t routines = world.RunningRoutines();
        const bool fingersMoved = driver->Presses() != pressesBefore || driver->HeldCars() != heldBefore;
        pressesBefore = driver->Presses();
        heldBefore = driver->HeldCars();
        const long before = allocations;
        Step();
        const long allocated = allocations - before;
        ASSERT_FALSE(race->IsGameOver()) << "the autopilot crashed at frame " << frame;
        if (race->TotalPoints() != points || race->CarsCount() != cars || race->EnteringCar() != nullptr ||
            world.ObjectCount() != objects || world.RunningRoutines() != routines || fingersMoved ||
            driver->Presses() != pressesBefore || driver->HeldCars() != heldBefore) {
            continue;
        }
        ++quiet;
        if (allocated != 0) allocatingFrames.push_back(frame);
    }
    EXPECT_GE(quiet, 300) << "too few frames without a point to judge";
    EXPECT_TRUE(allocatingFrames.empty()) << allocatingFrames.size() << " of " << quiet << " frames allocated, the first at frame "
                                          << allocatingFrames.front();
}

}  // namespace
}  // namespace game::test
