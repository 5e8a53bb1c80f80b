// Track creation cost: reading a track file and sampling its lanes into points,
// for the largest shipped track (by total lane length).
#include <benchmark/benchmark.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "game/data/TrackGeometry.h"
#include "game/data/TrackLoader.h"
#include "game/race/cars/CarMotion.h"
#include "game/race/cars/LaneNetwork.h"

namespace {

struct Largest {
    std::string text;
    std::string name;
    game::TrackData track;
};

const Largest& LargestTrack() {
    static const Largest largest = [] {
        Largest best;
        float bestLength = -1.0f;
        for (const auto& e : std::filesystem::directory_iterator(std::filesystem::path(LANELOOP_BENCH_CONTENT_DIR) / "tracks")) {
            if (e.path().extension() != ".json") continue;
            game::TrackLoadResult r = game::LoadTrackFile(e.path());
            if (!r) continue;
            float length = 0.0f;
            for (const auto& lane : game::SampleTrack(*r.track).lanes) length += lane.length;
            if (length > bestLength) {
                bestLength = length;
                std::ifstream in(e.path());
                std::ostringstream s;
                s << in.rdbuf();
                best = {s.str(), e.path().filename().string(), std::move(*r.track)};
            }
        }
        return best;
    }();
    return largest;
}

void BM_TrackSampling(benchmark::State& state) {
    const Largest& t = LargestTrack();
    state.SetLabel(t.name);
    for (auto _ : state) {
        game::TrackGeometry g = game::SampleTrack(t.track, 0.8f, 0.45f);
        benchmark::DoNotOptimize(g);
    }
}
BENCHMARK(BM_TrackSampling)->Unit(benchmark::kMicrosecond);

void BM_TrackParseAndSampling(benchmark::State& state) {
    const Largest& t = LargestTrack();
    state.SetLabel(t.name);
    for (auto _ : state) {
        game::TrackLoadResult r = game::ParseTrack(t.text, t.name);
        game::TrackGeometry g = game::SampleTrack(*r.track);
        benchmark::DoNotOptimize(g);
    }
}
BENCHMARK(BM_TrackParseAndSampling)->Unit(benchmark::kMicrosecond);

}  // namespace

namespace {

// Per-frame motion of six released cars on the largest track (no physics, no transforms).
void BM_SixCarsMotionFrame(benchmark::State& state) {
    const Largest& t = LargestTrack();
    const game::TrackGeometry geometry = game::SampleTrack(t.track);
    game::LaneNetwork network = game::BuildLaneNetwork(t.track, geometry);
    std::vector<game::CarMotion> cars(6);
    for (std::size_t i = 0; i < cars.size(); ++i) {
        cars[i].Position(network.start);
        cars[i].Release();
        // Spread them out along the lanes.
        for (std::size_t f = 0; f < i * 150; ++f) cars[i].Update(1.0f / 60.0f);
    }
    state.SetLabel(t.name);
    for (auto _ : state) {
        for (game::CarMotion& car : cars) car.Update(1.0f / 60.0f);
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_SixCarsMotionFrame)->Unit(benchmark::kNanosecond);

}  // namespace

// The same work through the scene components of a race.
#include <memory>

#include "engine/core/GameObject.h"
#include "engine/core/Templates.h"
#include "engine/core/World.h"
#include "engine/physics/PhysicsSystem.h"
#include "engine/render/Screen.h"
#include "game/race/cars/CarPrefab.h"
#include "game/race/cars/CarTemplate.h"
#include "game/race/scene/CameraManager.h"
#include "game/race/track/TrackPrefab.h"
#include "game/race/track/TrackRenderers.h"
#include "game/race/track/TrackTemplate.h"

namespace {

struct Stage {
    std::unique_ptr<engine::World> world = std::make_unique<engine::World>();
    engine::PhysicsSystem* physics = nullptr;
    engine::GameObject* race = nullptr;

    explicit Stage(bool withPhysics) {
        engine::Screen::SetSize(1080, 1920);
        if (withPhysics) physics = &world->AddSystem<engine::PhysicsSystem>();
        engine::GameObject::Create("Camera").AddComponent<game::CameraManager>();
        race = &engine::GameObject::Create("Game");
    }
};

// Creating a track copy from its template: objects, splines, curves, sampling,
// the trigger boxes, and the physics step that turns the colliders into bodies.
void BM_TrackTemplateWithColliders(benchmark::State& state) {
    const Largest& t = LargestTrack();
    const engine::Template factory = game::MakeTrackTemplate(t.track);
    state.SetLabel(t.name);
    for (auto _ : state) {
        state.PauseTiming();
        auto stage = std::make_unique<Stage>(true);
        state.ResumeTiming();
        engine::GameObject& track = engine::Templates::Instantiate(factory, stage->race);
        stage->physics->Step();
        benchmark::DoNotOptimize(&track);
        state.PauseTiming();
        stage.reset();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_TrackTemplateWithColliders)->Unit(benchmark::kMicrosecond);

// Building the road and the ground (done once, before the first frame is drawn).
void BM_TrackDrawingBuild(benchmark::State& state) {
    const Largest& t = LargestTrack();
    Stage stage(false);
    engine::GameObject& track = engine::Templates::Instantiate(game::MakeTrackTemplate(t.track), stage.race);
    auto* road = track.GetComponentInChildren<game::TrackRoad>();
    auto* backdrop = track.GetComponentInChildren<game::TrackBackdrop>();
    state.SetLabel(t.name);
    for (auto _ : state) {
        road->Build();
        backdrop->Build();
        benchmark::DoNotOptimize(road->Mesh().Indices().size() / 3);
    }
    state.counters["road_triangles"] = static_cast<double>(road->Mesh().Indices().size() / 3);
    state.counters["ground_triangles"] = static_cast<double>(backdrop->Mesh().Indices().size() / 3);
}
BENCHMARK(BM_TrackDrawingBuild)->Unit(benchmark::kMicrosecond);

struct SixCars {
    Stage stage{false};
    std::vector<game::CarPrefab*> cars;

    SixCars() {
        const Largest& t = LargestTrack();
        engine::GameObject& trackObject = engine::Templates::Instantiate(game::MakeTrackTemplate(t.track), stage.race);
        auto* track = trackObject.GetComponent<game::TrackPrefab>();
        game::CarData car;
        car.id = "bench";
        const engine::Template carTemplate = game::MakeCarTemplate(car);
        for (int i = 0; i < 6; ++i) {
            auto* c = engine::Templates::Instantiate(carTemplate, stage.race).GetComponent<game::CarPrefab>();
            c->Position(*track->StartPath());
            c->Release();
            cars.push_back(c);
            for (int f = 0; f < 150; ++f) stage.world->Step(1.0f / 60.0f);  // spread them out
        }
    }
};

// The six cars' own frame work: lane progress, lane choice, heading, speed, transform.
void BM_SixCarsComponentMotion(benchmark::State& state) {
    SixCars six;
    for (auto _ : state) {
        for (game::CarPrefab* car : six.cars) car->Update();
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_SixCarsComponentMotion)->Unit(benchmark::kNanosecond);

// A whole engine frame of the race objects without physics and drawing: the
// cars, their trails and animators, and the frame's own bookkeeping.
void BM_SixCarsWorldFrame(benchmark::State& state) {
    SixCars six;
    for (auto _ : state) six.stage.world->Step(1.0f / 60.0f);
}
BENCHMARK(BM_SixCarsWorldFrame)->Unit(benchmark::kNanosecond);

}  // namespace

#include <cstdlib>

#include "engine/render/Camera.h"
#include "engine/render/Display.h"
#include "engine/render/RenderSystem.h"

namespace {

// Drawing one race frame headless at 1080 x 1920: the still image of ground and
// road, six cars, and the brake marks of one of them.
void BM_RaceFrameDrawn(benchmark::State& state) {
    setenv("SDL_VIDEODRIVER", "dummy", 0);
    if (SDL_WasInit(SDL_INIT_VIDEO) == 0) SDL_Init(SDL_INIT_VIDEO);
    engine::DisplaySettings ds;
    ds.headless = true;
    auto display = engine::Display::Create(ds);
    if (!display) {
        state.SkipWithError("no headless display");
        return;
    }
    SixCars six;
    six.stage.world->AddSystem<engine::RenderSystem>(*display);
    engine::GameObject::Create("Main Camera").AddComponent<engine::Camera>();
    six.cars.front()->SlowDown();
    six.stage.world->Step(1.0f / 60.0f);
    six.stage.world->Render();
    state.SetLabel(LargestTrack().name);
    for (auto _ : state) six.stage.world->Render();
}
BENCHMARK(BM_RaceFrameDrawn)->Unit(benchmark::kMicrosecond);

}  // namespace
