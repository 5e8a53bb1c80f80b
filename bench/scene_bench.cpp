// What a player sees, drawn headless on the software renderer: the real race
// scene with its display (1 and 6 cars, two screen sizes), a countdown
// frame, a frame with the pause popup open, a whole race frame by frame,
// and the still image built again. Each race frame benchmark counts heap
// allocations per drawn frame (malloc included).
#include <SDL.h>
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "bench/Allocations.h"
#include "bench/FrameTimes.h"
#include "bench/PartFrames.h"
#include "bench/WindowedRun.h"
#include "engine/app/Application.h"
#include "engine/core/GameObject.h"
#include "engine/core/Paths.h"
#include "engine/core/World.h"
#include "engine/render/Backdrop.h"
#include "engine/render/RenderSystem.h"
#include "game/persistence/PreferencesManager.h"
#include "game/race/cars/Autopilot.h"
#include "game/race/display/GameUI.h"
#include "game/core/Scene.h"
#include "game/race/scene/Game.h"
#include "game/scenes/GameScene.h"
#include "game/scenes/MenuNavigation.h"
#include "game/scenes/ShellScenes.h"
#include "game/ui/Popup.h"

namespace {

constexpr float kDt = 1.0f / 60.0f;

// A private data folder, so the benchmark never touches a player's save.
const std::filesystem::path& BenchDataDir() {
    static const std::filesystem::path dir = [] {
        std::string pattern = (std::filesystem::temp_directory_path() / "laneloop-bench-XXXXXX").string();
        const char* made = mkdtemp(pattern.data());
        return std::filesystem::path(made != nullptr ? made : "/tmp/laneloop-bench");
    }();
    return dir;
}

struct SceneRig {
    std::unique_ptr<engine::Application> app;
    game::Game* game = nullptr;
    double firstFrameMs = 0.0;  // the scene's first frame: builds the still image and the display

    SceneRig(int width, int height, const std::string& track, bool autoplay) {
        engine::Paths::SetContentDir(LANELOOP_BENCH_CONTENT_DIR);
        engine::Paths::SetDataDir(BenchDataDir());
        setenv("LANELOOP_CACHE_DIR", (BenchDataDir() / "cache").c_str(), 1);
        engine::AppSettings settings;
        settings.display.headless = !bench::Windowed();
        settings.display.vsync = false;
        settings.display.width = width;
        settings.display.height = height;
        app = std::make_unique<engine::Application>(settings);
        if (!app->Init()) return;
        game::PreferencesManager::SetGameTutorialSeen(true);
        game::PreferencesManager::SetActiveTrack(track);
        game::GameSceneSettings scene;
        scene.autoplay = autoplay;
        game::GameScene::SetSettings(scene);
        engine::World& world = app->world();
        world.RegisterScene(game::GameScene::Name, game::GameScene::Build);
        world.LoadSceneNow(game::GameScene::Name);
        const auto t0 = std::chrono::steady_clock::now();
        Frame();
        firstFrameMs = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count();
        for (engine::GameObject* root : world.RootObjects()) {
            for (auto* race : root->GetComponentsInChildren<game::Game>(true)) game = race;
        }
    }
    ~SceneRig() {
        app.reset();
        game::GameScene::SetSettings({});
    }
    [[nodiscard]] bool Ready() const { return game != nullptr; }

    void Frame() {
        app->world().Step(kDt);
        app->world().Render();
        bench::Present(app->display());
    }
    // Runs frames until the race has this many cars out (restarting after a crash).
    void FillTo(int cars) {
        for (int i = 0; i < 60 * 120 && (game->CarsCount() < cars || game->IsGameOver()); ++i) {
            if (game->IsGameOver()) game->Restart();
            if (i % 120 == 119) game->ReleaseCar();
            Frame();
        }
    }
    // The race's display with six cars out; null (the benchmark skipped) without a race.
    [[nodiscard]] game::GameUI* SixCarsOut(benchmark::State& state) {
        game::GameUI* ui = Ready() ? Ui() : nullptr;
        if (ui == nullptr) {
            state.SkipWithError("no race scene");
            return nullptr;
        }
        FillTo(6);
        return ui;
    }
    [[nodiscard]] game::GameUI* Ui() const {
        engine::GameObject* hud = app->world().Find("GameUI");
        return hud != nullptr ? hud->GetComponent<game::GameUI>() : nullptr;
    }
};

void Report(benchmark::State& state, long frames, long allocations) {
    state.counters["allocs/frame"] = frames > 0 ? static_cast<double>(allocations) / static_cast<double>(frames) : 0.0;
}

// Race frames with the display: args width, height, cars.
void BM_RaceSceneFrame(benchmark::State& state) {
    const int cars = static_cast<int>(state.range(2));
    SceneRig rig(static_cast<int>(state.range(0)), static_cast<int>(state.range(1)), cars == 1 ? "practice-eight" : "cloverleaf",
                 true);
    if (!rig.Ready()) {
        state.SkipWithError("no race scene");
        return;
    }
    rig.FillTo(cars);
    long frames = 0;
    long allocations = 0;
    const std::uint64_t restoredBefore = rig.app->renderer().RestoredPixels();
    const bench::PartFrames parts(rig.app->display().Renderer());
    for (auto _ : state) {
        if (rig.game->IsGameOver() || rig.game->CarsCount() < cars) {
            state.PauseTiming();
            rig.FillTo(cars);
            state.ResumeTiming();
        }
        bench::AllocationCount count;
        rig.Frame();
        allocations += count.Calls();
        ++frames;
    }
    state.counters["cars"] = rig.game->CarsCount();
    state.counters["restored_px/frame"] =
        static_cast<double>(rig.app->renderer().RestoredPixels() - restoredBefore) / static_cast<double>(std::max(1L, frames));
    parts.Report(state, frames);
    Report(state, frames, allocations);
}
BENCHMARK(BM_RaceSceneFrame)
    ->Args({1080, 1920, 6})
    ->Args({1080, 1920, 1})
    ->Args({540, 960, 6})
    ->Args({540, 960, 1})
    ->Unit(benchmark::kMillisecond);

// The race stepped without drawing, six cars out: arg 1 with the autopilot
// holding the cars, 0 without it (it fills the race, then lets go; a crash
// fills it again outside the timing). Held against BM_BareBox2DStep, the same
// bodies in Box2D alone.
void BM_RaceSceneStep(benchmark::State& state) {
    const bool autopilot = state.range(0) != 0;
    SceneRig rig(1080, 1920, "cloverleaf", true);
    engine::GameObject* driverObject = rig.Ready() ? rig.app->world().Find("Autopilot") : nullptr;
    auto* driver = driverObject != nullptr ? driverObject->GetComponent<game::Autopilot>() : nullptr;
    if (driver == nullptr) {
        state.SkipWithError("no race scene");
        return;
    }
    const auto fill = [&] {
        driver->SetEnabled(true);
        rig.FillTo(6);
        driver->SetEnabled(autopilot);
    };
    fill();
    long steps = 0;
    long allocations = 0;
    for (auto _ : state) {
        if (rig.game->IsGameOver() || rig.game->CarsCount() < 6) {
            state.PauseTiming();
            fill();
            state.ResumeTiming();
        }
        bench::AllocationCount count;
        rig.app->world().Step(kDt);
        allocations += count.Calls();
        ++steps;
    }
    state.counters["cars"] = rig.game->CarsCount();
    Report(state, steps, allocations);
}
// A fixed count: without the autopilot the cars crash every few hundred steps and each refill takes seconds.
BENCHMARK(BM_RaceSceneStep)->Arg(0)->Arg(1)->Iterations(3000)->Unit(benchmark::kMicrosecond);

// Frames of the start countdown, "3" to "GO!"; the race restarts when it has run out.
void BM_CountdownFrame(benchmark::State& state) {
    SceneRig rig(1080, 1920, "cloverleaf", false);
    if (!rig.Ready()) {
        state.SkipWithError("no race scene");
        return;
    }
    long frames = 0;
    long allocations = 0;
    for (auto _ : state) {
        if (rig.game->CarsCount() > 0 || rig.game->IsGameOver()) {
            state.PauseTiming();
            rig.game->Restart();
            state.ResumeTiming();
        }
        bench::AllocationCount count;
        rig.Frame();
        allocations += count.Calls();
        ++frames;
    }
    Report(state, frames, allocations);
}
BENCHMARK(BM_CountdownFrame)->Unit(benchmark::kMillisecond);

// The pause popup open over a race of six cars.
// Arg 1: the paused race behind is kept as one picture; 0: every frame drawn whole,
// as when something behind the dim moves.
void BM_PopupFrame(benchmark::State& state) {
    SceneRig rig(1080, 1920, "cloverleaf", true);
    game::GameUI* ui = rig.SixCarsOut(state);
    if (ui == nullptr) return;
    engine::Backdrop::SetEnabled(rig.app->display().Renderer(), state.range(0) != 0);
    ui->OpenSettings();
    for (int i = 0; i < 90; ++i) rig.Frame();  // opening animation over
    long frames = 0;
    long allocations = 0;
    SDL_Renderer* sdl = rig.app->display().Renderer();
    const std::uint64_t keptBefore = engine::Backdrop::FramesKept(sdl);
    for (auto _ : state) {
        bench::AllocationCount count;
        rig.Frame();
        allocations += count.Calls();
        ++frames;
    }
    Report(state, frames, allocations);
    // Frames that put the paused race behind the popup back as one picture.
    state.counters["kept_pct"] =
        frames > 0 ? 100.0 * static_cast<double>(engine::Backdrop::FramesKept(sdl) - keptBefore) / static_cast<double>(frames) : 0.0;
    engine::Backdrop::SetEnabled(sdl, true);
}
BENCHMARK(BM_PopupFrame)->Arg(1)->Arg(0)->Unit(benchmark::kMillisecond);

// The pause popup opening and closing over a race of six cars, again and
// again: every frame of the animations (the dim fading, the card growing).
void BM_PopupOpeningFrames(benchmark::State& state) {
    SceneRig rig(1080, 1920, "cloverleaf", true);
    game::GameUI* ui = rig.SixCarsOut(state);
    if (ui == nullptr) return;
    bench::FrameTimes times;
    for (auto _ : state) {
        for (int round = 0; round < 2; ++round) {
            if (round == 0) ui->OpenSettings();
            else ui->CloseSettings();
            for (int i = 0; i < 30; ++i) times.Time([&] { rig.Frame(); });
        }
    }
    times.Report(state, 60);
}
BENCHMARK(BM_PopupOpeningFrames)->Unit(benchmark::kMillisecond);

// The still image (ground and road of Pretzel at 1080 x 1920) built again,
// with the frame that shows it: arg 1 draws its triangles on the CPU, 0
// through SDL.
void BM_StillImageBuild(benchmark::State& state) {
    SceneRig rig(1080, 1920, "pretzel", false);
    if (!rig.Ready()) {
        state.SkipWithError("no race scene");
        return;
    }
    engine::RenderSystem& render = rig.app->renderer();
    render.SetCpuStillImage(state.range(0) != 0);
    const std::uint64_t before = render.StaticRebuilds();
    for (auto _ : state) {
        render.InvalidateStaticCache();
        rig.app->world().Render();
        bench::Present(rig.app->display());
    }
    state.counters["rebuilds"] = static_cast<double>(render.StaticRebuilds() - before);
}
BENCHMARK(BM_StillImageBuild)->Arg(1)->Arg(0)->Unit(benchmark::kMillisecond);

// Scene changes, every frame timed from the one that asks for the change
// until the new scene has drawn a second of frames; reports the slowest
// frame of any of the loads. Arg 0 the change, arg 1 the track raced:
// 0 race -> menu, 1 menu -> race, 2 restart after game over,
// 3 race -> menu opened on the next track -> race on it, 4 a new player's
// race: the track placed when the lesson is over; arg 2: 1 the new
// scene's still image spread over its first frames, 0 built in one.
constexpr const char* kTracks[] = {"ribbon", "pretzel", "fork", "chain", "looper", "cloverleaf", "star", "tangle", "practice-eight", "practice-fork"};

void BM_SceneLoadWorstFrame(benchmark::State& state) {
    const int change = static_cast<int>(state.range(0));
    const std::string track = kTracks[state.range(1)];
    SceneRig rig(1080, 1920, track, false);
    if (!rig.Ready()) {
        state.SkipWithError("no race scene");
        return;
    }
    engine::World& world = rig.app->world();
    rig.app->renderer().SetSpreadStillImage(state.range(2) != 0);
    world.RegisterScene(game::MainMenuScene::Name, game::MainMenuScene::Build);
    game::GameScene::SetSettings({.autoplay = false, .track = "", .skipTutorial = true});
    double worst = 0.0;
    int worstFrame = 0;
    std::vector<double> firstFrames;
    const auto timeFrames = [&](int count) {
        for (int i = 0; i < count; ++i) {
            const auto t0 = std::chrono::steady_clock::now();
            rig.Frame();
            const double ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count();
            if (ms > worst) {
                worst = ms;
                worstFrame = i;
            }
            if (i < 3) firstFrames.push_back(ms);
        }
    };
    const auto settle = [&] {
        for (int i = 0; i < 60; ++i) rig.Frame();
    };
    const auto toRace = [&] {
        game::PreferencesManager::SetActiveTrack(track);
        game::Scene::LoadScene(game::GameScene::Name);
    };
    // A player reaches a race through the menu: its pictures and texts are made by then.
    engine::World::MainThreadActions().Post([] { game::Scene::LoadScene(game::MainMenuScene::Name); });
    settle();
    engine::World::MainThreadActions().Post(toRace);
    settle();
    for (auto _ : state) {
        state.PauseTiming();
        const bool inRace = world.ActiveSceneName() == game::GameScene::Name;
        if (change == 1 && inRace) {
            game::Scene::LoadScene(game::MainMenuScene::Name);
            settle();
        } else if (change != 1 && !inRace) {
            toRace();
            settle();
        }
        if (change == 4) {
            game::GameScene::SetSettings({.autoplay = false, .track = "", .skipTutorial = false});
            game::PreferencesManager::SetGameTutorialSeen(false);
            engine::World::MainThreadActions().Post(toRace);
            settle();
        }
        if (change == 2) {
            game::Game* race = game::Game::Instance();
            for (int i = 0; race != nullptr && !race->IsGameOver() && i < 60 * 60; ++i) {
                if (i % 90 == 0) race->ReleaseCar();
                rig.Frame();
            }
            settle();
        }
        state.ResumeTiming();
        // Asked for inside a frame, as a tap does: the change is that frame's.
        engine::World::MainThreadActions().Post([&] {
            switch (change) {
                case 0: game::Scene::LoadScene(game::MainMenuScene::Name); break;
                case 1: toRace(); break;
                case 2:
                    if (game::Game* race = game::Game::Instance()) race->Restart();
                    break;
                case 3: game::MenuNavigation::OpenOnTrack(track); break;
                default:
                    if (game::Game* race = game::Game::Instance()) race->PrepareGame();
                    break;
            }
        });
        timeFrames(60);
        if (change == 3) {
            engine::World::MainThreadActions().Post(toRace);
            timeFrames(60);
        }
    }
    std::sort(firstFrames.begin(), firstFrames.end());
    state.counters["worst_ms"] = worst;
    state.counters["worst_frame"] = worstFrame;  // 0: the frame that asked for the change
    state.counters["first3_median_ms"] = firstFrames.empty() ? 0.0 : firstFrames[firstFrames.size() / 2];
}
BENCHMARK(BM_SceneLoadWorstFrame)
    ->ArgsProduct({{0, 1, 2}, {0, 1, 2, 3, 4, 5, 6, 7, 8, 9}, {1, 0}})
    ->Args({3, 1, 1})
    ->Args({3, 1, 0})
    ->ArgsProduct({{4}, {0, 7}, {1, 0}})
    ->Iterations(3)
    ->Unit(benchmark::kMillisecond);

// A whole race of a minute on Pretzel under the autopilot, countdown and
// crash included: the slowest frame, the median and allocations per frame.
void BM_WholeRace(benchmark::State& state) {
    for (auto _ : state) {
        state.PauseTiming();
        SceneRig rig(1080, 1920, "pretzel", true);
        if (!rig.Ready()) {
            state.SkipWithError("no race scene");
            return;
        }
        state.ResumeTiming();
        std::vector<double> ms;
        ms.reserve(3600);
        long allocations = 0;
        for (int i = 0; i < 3600; ++i) {
            bench::AllocationCount count;
            const auto t0 = std::chrono::steady_clock::now();
            rig.Frame();
            ms.push_back(std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count());
            allocations += count.Calls();
        }
        std::vector<double> sorted = ms;
        std::sort(sorted.begin(), sorted.end());
        state.counters["max_ms"] = sorted.back();
        state.counters["slowest_frame"] = static_cast<double>(std::max_element(ms.begin(), ms.end()) - ms.begin());
        // The scene's first frame (drawn by the rig) builds the still image and
        // the display's strings; every frame after it counts.
        state.counters["first_frame_ms"] = rig.firstFrameMs;
        state.counters["second_frame_ms"] = ms.front();
        state.counters["p99_ms"] = sorted[sorted.size() * 99 / 100];
        state.counters["median_ms"] = sorted[sorted.size() / 2];
        state.counters["over_8.3ms"] = static_cast<double>(std::count_if(ms.begin(), ms.end(), [](double v) { return v > 8.3; }));
        Report(state, static_cast<long>(ms.size()), allocations);
    }
}
BENCHMARK(BM_WholeRace)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace
