// A running race: six cars on the largest shipped track through the race
// controller, logic and physics without drawing, and heap allocations per
// frame once the race runs; once with nobody driving and once with the
// autopilot holding cars.
#include <benchmark/benchmark.h>

#include <cstdlib>

#include "bench/Allocations.h"
#include "engine/core/GameObject.h"
#include "engine/core/Paths.h"
#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "engine/physics/PhysicsSystem.h"
#include "engine/render/Camera.h"
#include "engine/render/Screen.h"
#include "engine/services/MemoryPreferenceStore.h"
#include "game/persistence/PreferencesManager.h"
#include "game/progress/Cars.h"
#include "game/progress/Tracks.h"
#include "game/race/cars/Autopilot.h"
#include "game/race/scene/CameraManager.h"
#include "game/race/scene/Game.h"
#include "game/race/scene/TouchManager.h"
#include "game/scenes/GameScene.h"

namespace {

// Builds a world with input and physics systems but no render system, fills it with a camera,
// catalogue, touch handling and the race, and steps it at a fixed 60 frames per second. The
// constructor of Race does this setup and brings the cars out; the benchmark then times one world
// step per iteration and counts the allocations made inside it. When the race is over it is
// restarted and refilled with the timer paused, so a refill adds to neither figure.
constexpr float kDt = 1.0f / 60.0f;

// A race on "cloverleaf" (six cars), released at once so that all six are out.
struct Race {
    engine::World world;
    game::Game* game = nullptr;
    explicit Race(bool autopilot) {
        engine::Paths::SetContentDir(LANELOOP_BENCH_CONTENT_DIR);
        // The store goes in before the two settings below, so they land in memory and not in saved
        // preferences.
        game::PreferencesManager::SetStore(std::make_unique<engine::MemoryPreferenceStore>());
        game::PreferencesManager::SetActiveTrack("cloverleaf");
        game::PreferencesManager::SetGameTutorialSeen(true);
        world.AddSystem<engine::InputSystem>();
        world.AddSystem<engine::PhysicsSystem>();
        engine::Screen::SetSize(1080, 1920);
        game::GameScene::RegisterTemplates();
        auto& cam = engine::GameObject::Create("Camera");
        cam.AddComponent<engine::Camera>().SetOrthographicSize(10.0f);
        cam.AddComponent<game::CameraManager>();
        auto& catalogue = engine::GameObject::Create("Catalogue");
        catalogue.AddComponent<game::Tracks>();
        catalogue.AddComponent<game::Cars>();
        engine::GameObject::Create("Touch").AddComponent<game::TouchManager>();
        game = &engine::GameObject::Create("Game").AddComponent<game::Game>();
        if (autopilot) engine::GameObject::Create("Autopilot").AddComponent<game::Autopilot>(*game);
        world.Step(kDt);
        game->ReleaseCar();
        // At most 3600 steps, one simulated minute. A crash also ends the wait, so the race can
        // start with fewer than six cars.
        for (int i = 0; i < 60 * 60 && game->CarsCount() < 6 && !game->IsGameOver(); ++i) world.Step(kDt);
    }
    ~Race() { world.DestroyAll(); }
};

void BM_RaceFrameSixCars(benchmark::State& state) {
    Race race(state.range(0) != 0);
    long frames = 0;
    long allocated = 0;
    for (auto _ : state) {
        if (race.game->IsGameOver()) {
            state.PauseTiming();
            race.game->Restart();
            race.game->ReleaseCar();
            for (int i = 0; i < 60 * 60 && race.game->CarsCount() < 6 && !race.game->IsGameOver(); ++i) race.world.Step(kDt);
            state.ResumeTiming();
        }
        // Starts after any refill, so Calls() covers the one step below and nothing of the
        // restart.
        bench::AllocationCount count;
        race.world.Step(kDt);
        allocated += count.Calls();
        ++frames;
    }
    // Read once after the loop: the cars out at the end, not an average.
    state.counters["cars"] = race.game->CarsCount();
    state.counters["autopilot"] = static_cast<double>(state.range(0));
    state.counters["allocs/frame"] = frames > 0 ? static_cast<double>(allocated) / static_cast<double>(frames) : 0.0;
}
BENCHMARK(BM_RaceFrameSixCars)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

}  // namespace
