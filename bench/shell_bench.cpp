// The app around the race at 1080 x 1920 on the headless software renderer:
// main-menu frames (carousel still, carousel moving, a popup open), the first
// splash frame of a fresh world, and the device time from the splash to a
// main menu that takes taps (frames paced at 60 per second at most).
#include <benchmark/benchmark.h>

#include <SDL.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <iterator>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "bench/Allocations.h"
#include "bench/FrameTimes.h"
#include "bench/PartFrames.h"
#include "bench/WindowedRun.h"
#include "engine/core/GameObject.h"
#include "engine/core/Paths.h"
#include "engine/core/Scene.h"
#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "engine/render/Backdrop.h"
#include "engine/render/Display.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/Screen.h"
#include "engine/services/MemoryPreferenceStore.h"
#include "engine/ui/UiQuery.h"
#include "game/core/Scene.h"
#include "game/persistence/DataManager.h"
#include "game/progress/Catalogue.h"
#include "game/persistence/PreferencesManager.h"
#include "game/persistence/Storage.h"
#include "game/scenes/GameScene.h"
#include "game/scenes/ShellScenes.h"
#include "game/shell/MainMenu.h"
#include "game/ui/Popup.h"
#include "game/ui/menus/MenuUI.h"
#include "game/ui/menus/StandardTrackSlide.h"
#include "game/ui/menus/TracksCarousel.h"
#include "game/ui/menus/UnlockTrackPopup.h"

namespace {

// Runs the app's splash and main-menu scenes without a window and times their frames. One rig,
// built on first use, is shared by the benchmarks here; it keeps the display, data folder and
// preferences, while NewWorld swaps in an empty world with the scenes registered again. The menu
// benchmarks then call Menu to load the scene and let it settle before the timed loop. The last
// benchmark works differently: it feeds the measured cost of a frame into the next step and
// reports the summed time itself.
constexpr float kDt = 1.0f / 60.0f;

struct ShellRig {
    std::unique_ptr<engine::Display> display;
    std::unique_ptr<engine::World> world;
    std::filesystem::path data;

    ShellRig() {
        setenv("SDL_VIDEODRIVER", "dummy", 0);
        SDL_InitSubSystem(SDL_INIT_VIDEO);
        engine::Screen::SetSizeOverride(engine::Vec2{1080.0f, 1920.0f});
        engine::Paths::SetContentDir(LANELOOP_BENCH_CONTENT_DIR);
        data = std::filesystem::temp_directory_path() / ("laneloop-shell-bench-" + std::to_string(::getpid()));
        std::filesystem::create_directories(data);
        engine::Paths::SetDataDir(data);
        game::Storage::SetDataPath(data);
        game::DataManager::ResetForTests();
        game::PreferencesManager::SetStore(std::make_unique<engine::MemoryPreferenceStore>());
        game::PreferencesManager::SetGarageTutorialSeen(true);
        // A later launch: the age was given and the country rules fetched before.
        game::PreferencesManager::SetAge(30);
        game::PreferencesManager::SetGeolocationFetched(true);
        engine::DisplaySettings s;
        s.headless = !bench::Windowed();
        s.vsync = false;
        display = engine::Display::Create(s);
        NewWorld();
    }
    ~ShellRig() {
        world.reset();
        display.reset();
        game::DataManager::WaitForSaves();
        std::error_code ec;
        std::filesystem::remove_all(data, ec);
    }
    void NewWorld() {
        if (world) world->DestroyAll();
        world.reset();
        game::Scene::ResetForTests();
        world = std::make_unique<engine::World>();
        world->AddSystem<engine::InputSystem>();
        world->AddSystem<engine::RenderSystem>(*display);
        world->RegisterScene(game::SplashScene::Name, game::SplashScene::Build);
        world->RegisterScene(game::LoaderScene::Name, game::LoaderScene::Build);
        world->RegisterScene(game::MainMenuScene::Name, game::MainMenuScene::Build);
        world->RegisterScene(game::GameScene::Name, [] {});
    }
    void Frame(float dt = kDt) {
        world->Step(dt);
        world->Render();
        bench::Present(*display);
    }
    void Menu() {
        world->LoadSceneNow(game::MainMenuScene::Name);
        for (int i = 0; i < 30; ++i) Frame();
    }
    [[nodiscard]] bool MenuTakesTaps() {
        if (engine::SceneManager::ActiveSceneName() != game::MainMenuScene::Name) return false;
        return engine::UiQuery::Find(engine::UiQuery::Visible(*world), "garageButton", true) != nullptr;
    }
};

// Built on the first call, which the benchmarks make ahead of their loops, so set-up is not timed.
// Preferences and saved data carry over from one benchmark to the next.
ShellRig& Rig() {
    static ShellRig rig;
    return rig;
}

void BM_MainMenuFrameIdle(benchmark::State& state) {
    ShellRig& rig = Rig();
    rig.NewWorld();
    rig.Menu();
    SDL_Renderer* sdl = rig.display->Renderer();
    const std::uint64_t stillBefore = engine::Backdrop::StillFrames(sdl);
    long frames = 0;
    long allocations = 0;
    for (auto _ : state) {
        bench::AllocationCount count;
        rig.Frame();
        allocations += count.Calls();
        ++frames;
    }
    state.counters["allocs/frame"] = frames > 0 ? static_cast<double>(allocations) / static_cast<double>(frames) : 0.0;
    // Frames that drew nothing, as nothing on screen changed.
    state.counters["still_pct"] =
        frames > 0 ? 100.0 * static_cast<double>(engine::Backdrop::StillFrames(sdl) - stillBefore) / static_cast<double>(frames) : 0.0;
}
BENCHMARK(BM_MainMenuFrameIdle)->Unit(benchmark::kMillisecond);

void BM_MainMenuFrameCarouselMoving(benchmark::State& state) {
    ShellRig& rig = Rig();
    rig.NewWorld();
    rig.Menu();
    game::TracksCarousel* carousel = game::MainMenu::Instance()->GetTracksCarousel();
    int target = 1;
    const bench::PartFrames parts(rig.display->Renderer());
    long frames = 0;
    for (auto _ : state) {
        if (!carousel->Moving()) {
            target = target == 1 ? 3 : 1;
            carousel->SetCenter(target, true);
        }
        rig.Frame();
        ++frames;
    }
    parts.Report(state, frames);
}
BENCHMARK(BM_MainMenuFrameCarouselMoving)->Unit(benchmark::kMillisecond);

void BM_MainMenuFramePopupOpen(benchmark::State& state) {
    ShellRig& rig = Rig();
    rig.NewWorld();
    rig.Menu();
    game::TracksCarousel* carousel = game::MainMenu::Instance()->GetTracksCarousel();
    for (auto* slide : carousel->Slides()) {
        // The cast passes over other kinds of slide, and a price above zero picks a track that has
        // to be bought; the first match is enough.
        if (auto* standard = dynamic_cast<game::StandardTrackSlide*>(slide); standard != nullptr && standard->GetTrack().price > 0) {
            standard->UnlockTrack();
            break;
        }
    }
    for (int i = 0; i < 30; ++i) rig.Frame();
    SDL_Renderer* sdl = rig.display->Renderer();
    // The counter is a running total, so the value before the loop is subtracted later. With 90
    // more kept frames over 100 drawn, the result is 90 percent.
    const std::uint64_t keptBefore = engine::Backdrop::FramesKept(sdl);
    long frames = 0;
    for (auto _ : state) {
        rig.Frame();
        ++frames;
    }
    // Frames that put the still menu behind the popup back as one picture.
    state.counters["kept_pct"] =
        frames > 0 ? 100.0 * static_cast<double>(engine::Backdrop::FramesKept(sdl) - keptBefore) / static_cast<double>(frames) : 0.0;
}
BENCHMARK(BM_MainMenuFramePopupOpen)->Unit(benchmark::kMillisecond);

// Each menu popup (and the garage) opening and closing over the still menu,
// again and again: every frame of the animations. Arg: the row of kMenuPopups.
// The popups' objects; the garage is a screen of its own.
constexpr std::string_view kMenuPopups[] = {"UnlockTrackPopup", "SettingsPopup",  "GetCoinsPopup", "ResultsPopup",
                                            "CloudSyncPopup",   "ConflictsPopup", "PagePopup",     "Garage"};

// How the menu opens and closes one of them; empty when it is not there.
struct OpenClose {
    std::function<void()> open;
    std::function<void()> close;
};

OpenClose MenuPopup(ShellRig& rig, std::string_view name) {
    game::MainMenu* menu = game::MainMenu::Instance();
    if (menu == nullptr) return {};
    if (name == "Garage") return {[menu] { menu->ShowGarage(); }, [menu] { menu->HideGarage(); }};
    engine::GameObject* object = rig.world->Find(std::string(name));
    game::Popup* popup = object != nullptr ? object->GetComponent<game::Popup>() : nullptr;
    if (popup == nullptr) return {};
    if (name != "UnlockTrackPopup") return {[popup] { popup->Show(); }, [popup] { popup->Hide(); }};
    // Opened as a tap on a locked track opens it, with that track's offer.
    for (auto* slide : menu->GetTracksCarousel()->Slides()) {
        if (auto* standard = dynamic_cast<game::StandardTrackSlide*>(slide); standard != nullptr && standard->GetTrack().price > 0) {
            return {[standard] { standard->UnlockTrack(); }, [popup] { popup->Hide(); }};
        }
    }
    return {};
}

void BM_MainMenuPopupOpeningFrames(benchmark::State& state) {
    const std::string_view name = kMenuPopups[state.range(0)];
    state.SetLabel(std::string(name));
    ShellRig& rig = Rig();
    rig.NewWorld();
    rig.Menu();
    const OpenClose popup = MenuPopup(rig, name);
    if (!popup.open) {
        state.SkipWithError("popup not in the menu");
        return;
    }
    bench::FrameTimes times;
    for (auto _ : state) {
        for (int round = 0; round < 2; ++round) {
            if (round == 0) popup.open();
            else popup.close();
            for (int i = 0; i < 30; ++i) times.Time([&] { rig.Frame(); });
        }
    }
    times.Report(state, 60);
}
BENCHMARK(BM_MainMenuPopupOpeningFrames)->DenseRange(0, std::size(kMenuPopups) - 1)->Unit(benchmark::kMillisecond);

// The first opening after a start: a fresh catalogue (nothing painted) and a
// fresh menu that stands for a second before the popup opens. Reports that
// opening's slowest frame (max_ms) and the menu's while it stood (idle_max_ms).
void BM_MainMenuPopupFirstOpening(benchmark::State& state) {
    const std::string_view name = kMenuPopups[state.range(0)];
    state.SetLabel(std::string(name));
    ShellRig& rig = Rig();
    bench::FrameTimes idle;
    bench::FrameTimes times;
    for (auto _ : state) {
        state.PauseTiming();
        game::Catalogue::SetCurrent(nullptr);
        rig.NewWorld();
        rig.world->LoadSceneNow(game::MainMenuScene::Name);
        rig.Frame();  // the scene's first frame: a scene load, not this figure
        state.ResumeTiming();
        for (int i = 0; i < 60; ++i) idle.Time([&] { rig.Frame(); });
        const OpenClose popup = MenuPopup(rig, name);
        if (!popup.open) {
            state.SkipWithError("popup not in the menu");
            return;
        }
        popup.open();
        for (int i = 0; i < 30; ++i) times.Time([&] { rig.Frame(); });
    }
    times.Report(state);
    state.counters["idle_max_ms"] = idle.Slowest();
}
BENCHMARK(BM_MainMenuPopupFirstOpening)->DenseRange(0, std::size(kMenuPopups) - 1)->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_FirstSplashFrame(benchmark::State& state) {
    ShellRig& rig = Rig();
    for (auto _ : state) {
        // Tearing down the old world and building the new one stay off the clock; loading the
        // splash scene and its first frame are timed.
        state.PauseTiming();
        rig.NewWorld();
        state.ResumeTiming();
        rig.world->LoadSceneNow(game::SplashScene::Name);
        rig.Frame();
    }
}
BENCHMARK(BM_FirstSplashFrame)->Unit(benchmark::kMillisecond);

// Device time: each frame takes its real cost, but never less than a 60 Hz frame.
// Also the slowest of those frames (the splash's first included) and which one it was.
void BM_SplashToInteractiveMenu(benchmark::State& state) {
    ShellRig& rig = Rig();
    double worst = 0.0;
    int worstFrame = 0;
    for (auto _ : state) {
        rig.NewWorld();
        rig.world->LoadSceneNow(game::SplashScene::Name);
        double device = 0.0;
        float dt = kDt;
        for (int i = 0; i < 600 && !rig.MenuTakesTaps(); ++i) {
            const auto start = std::chrono::steady_clock::now();
            rig.Frame(dt);
            const double cost = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
            if (cost * 1000.0 > worst) {
                worst = cost * 1000.0;
                worstFrame = i;
            }
            dt = static_cast<float>(std::max(cost, static_cast<double>(kDt)));
            device += static_cast<double>(dt);
        }
        state.SetIterationTime(device);
    }
    state.counters["worst_ms"] = worst;
    state.counters["worst_frame"] = worstFrame;
}
BENCHMARK(BM_SplashToInteractiveMenu)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace
