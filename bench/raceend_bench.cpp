// The race end at 1080 x 1920 on the headless software renderer: the worst
// frame between the crash and the open game-over popup (braking cars, the
// result, the popup coming in), and popup frames while its coins, stars and
// next-item counters animate.
#include <benchmark/benchmark.h>

#include <SDL.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <memory>

#include "bench/PartFrames.h"

#include "engine/anim/Animator.h"
#include "engine/core/GameObject.h"
#include "engine/core/Paths.h"
#include "engine/core/Scene.h"
#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "engine/physics/Collision2D.h"
#include "engine/physics/PhysicsSystem.h"
#include "engine/render/Display.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/Screen.h"
#include "engine/services/MemoryPreferenceStore.h"
#include "game/core/Scene.h"
#include "game/persistence/DataManager.h"
#include "game/persistence/PreferencesManager.h"
#include "game/persistence/Storage.h"
#include "game/race/display/LosePopup.h"
#include "game/race/display/LosePopupCoins.h"
#include "game/race/display/PurchasableNextItem.h"
#include "game/race/scene/Game.h"
#include "game/scenes/GameScene.h"
#include "game/ui/Popup.h"

namespace {

constexpr float kDt = 1.0f / 60.0f;

// Each benchmark builds its own rig and ends its race, so the next one starts clean.
struct RaceEndRig {
    std::unique_ptr<engine::Display> display;
    std::unique_ptr<engine::World> world;
    std::filesystem::path data;

    RaceEndRig() {
        setenv("SDL_VIDEODRIVER", "dummy", 0);
        setenv("LANELOOP_CLOUD_SERVICE", "folder:/nonexistent/laneloop-bench-no-cloud", 0);
        SDL_InitSubSystem(SDL_INIT_VIDEO);
        engine::Screen::SetSizeOverride(engine::Vec2{1080.0f, 1920.0f});
        engine::Paths::SetContentDir(LANELOOP_BENCH_CONTENT_DIR);
        data = std::filesystem::temp_directory_path() / ("laneloop-raceend-bench-" + std::to_string(::getpid()));
        std::filesystem::create_directories(data);
        engine::Paths::SetDataDir(data);
        game::Storage::SetDataPath(data);
        game::DataManager::ResetForTests();
        game::PreferencesManager::SetStore(std::make_unique<engine::MemoryPreferenceStore>());
        game::PreferencesManager::SetGameTutorialSeen(true);
        game::PreferencesManager::SetActiveTrack("cloverleaf");
        engine::DisplaySettings s;
        s.headless = true;
        display = engine::Display::Create(s);
        game::Scene::ResetForTests();
        world = std::make_unique<engine::World>();
        world->AddSystem<engine::InputSystem>();
        world->AddSystem<engine::PhysicsSystem>();
        world->AddSystem<engine::RenderSystem>(*display);
        world->RegisterScene(game::GameScene::Name, game::GameScene::Build);
        world->LoadSceneNow(game::GameScene::Name);
        Frame();
    }
    ~RaceEndRig() {
        world->DestroyAll();
        world.reset();
        display.reset();
        game::DataManager::WaitForSaves();
        std::error_code ec;
        std::filesystem::remove_all(data, ec);
    }
    // Seconds of the real frame: logic and drawing.
    double Frame() {
        const auto start = std::chrono::steady_clock::now();
        world->Step(kDt);
        world->Render();
        return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    }
    // This rig's own race (another rig's race may still be winding down).
    [[nodiscard]] game::Game* Race() const {
        for (engine::GameObject* root : world->RootObjects()) {
            for (auto* race : root->GetComponentsInChildren<game::Game>(true)) return race;
        }
        return nullptr;
    }
    [[nodiscard]] game::LosePopup* Popup() const {
        for (engine::GameObject* root : world->RootObjects()) {
            for (auto* popup : root->GetComponentsInChildren<game::LosePopup>(true)) return popup;
        }
        return nullptr;
    }
    // A fresh race with its cars out, then a crash.
    void RaceAndCrash() {
        game::Game* g = Race();
        // As the player does: from the popup when it is open.
        game::LosePopup* popup = Popup();
        if (popup != nullptr && popup->GetPopup() != nullptr && popup->GetPopup()->IsShown()) {
            popup->RestartGame();
        } else {
            g->Restart();
        }
        for (int i = 0; i < 200; ++i) Frame();  // countdown and the first cars
        if (!g->IsGameOver()) g->Crashed(engine::ContactPoint2D{});
    }
};

// The worst frame from the crash until the popup has opened.
void BM_CrashToPopupWorstFrame(benchmark::State& state) {
    RaceEndRig rig;
    for (auto _ : state) {
        state.PauseTiming();
        rig.RaceAndCrash();
        state.ResumeTiming();
        double worst = 0.0;
        int worstAt = 0;  // frames after the crash
        int frame = 0;
        const auto take = [&](double cost) {
            if (cost > worst) {
                worst = cost;
                worstAt = frame;
            }
            ++frame;
        };
        game::LosePopup* popup = nullptr;
        for (int i = 0; i < 60 * 20; ++i) {
            take(rig.Frame());
            popup = rig.Popup();
            if (popup != nullptr && popup->GetPopup() != nullptr && popup->GetPopup()->IsShown() && i > 0) break;
        }
        const int shownAt = frame;
        for (int i = 0; i < 40; ++i) take(rig.Frame());  // the opening animation
        state.SetIterationTime(worst);
        state.counters["worst_frame_after_crash"] = worstAt;
        state.counters["popup_at_frame"] = shownAt;
    }
}
BENCHMARK(BM_CrashToPopupWorstFrame)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(4);

// Popup frames while the coins count up, the stars pop and the next-item bars fill.
void BM_GameOverPopupFrameCounting(benchmark::State& state) {
    RaceEndRig rig;
    rig.RaceAndCrash();
    for (int i = 0; i < 60 * 20 && (rig.Popup() == nullptr || !rig.Popup()->GetPopup()->IsShown()); ++i) {
        rig.Frame();
    }
    game::LosePopup* popup = rig.Popup();
    int frame = 0;
    const bench::PartFrames drawn(rig.display->Renderer());
    for (auto _ : state) {
        if (frame++ % 90 == 0) {
            state.PauseTiming();
            // Count again (the counters run for about 1.5 s), the popup itself stays open.
            const auto& parts = popup->GetParts();
            if (parts.starsAnimator != nullptr) parts.starsAnimator->Play("Pop");
            if (parts.coinsContainer != nullptr) parts.coinsContainer->SetActive(true);
            if (parts.popupCoins != nullptr) parts.popupCoins->DisplayCoins(145);
            for (game::PurchasableNextItem* item : {parts.nextTrackItem, parts.nextCarItem}) {
                if (item != nullptr) {
                    item->Active(true);
                    item->SetData(250, 500, nullptr);
                }
            }
            state.ResumeTiming();
        }
        rig.Frame();
    }
    drawn.Report(state, frame);
}
BENCHMARK(BM_GameOverPopupFrameCounting)->Unit(benchmark::kMillisecond);

}  // namespace

namespace {

// The same popup once everything has settled: what the animations add.
void BM_GameOverPopupFrameStill(benchmark::State& state) {
    RaceEndRig rig;
    rig.RaceAndCrash();
    for (int i = 0; i < 60 * 25; ++i) rig.Frame();
    for (auto _ : state) rig.Frame();
}
BENCHMARK(BM_GameOverPopupFrameStill)->Unit(benchmark::kMillisecond);

// A race frame drawn at the same size, for comparison.
void BM_RaceEndRigRaceFrame(benchmark::State& state) {
    RaceEndRig rig;
    rig.Race()->Restart();
    for (int i = 0; i < 200; ++i) rig.Frame();
    for (auto _ : state) rig.Frame();
}
BENCHMARK(BM_RaceEndRigRaceFrame)->Unit(benchmark::kMillisecond);

}  // namespace
