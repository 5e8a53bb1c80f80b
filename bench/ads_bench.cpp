// House ad frames at 1080 x 1920 on the headless software renderer: the level
// ad's card (still once its close delay has passed) and the rewarded spot,
// whose track drifts and whose progress bar moves every frame.
#include <benchmark/benchmark.h>

#include <SDL.h>

#include <cstdlib>
#include <memory>

#include "engine/core/GameObject.h"
#include "engine/core/Paths.h"
#include "engine/core/World.h"
#include "engine/render/Display.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/Screen.h"
#include "game/ads/HouseAdInventory.h"
#include "game/ads/HouseAdPresenter.h"
#include "game/progress/Catalogue.h"

namespace {

struct AdRig {
    explicit AdRig(bool spot) {
        setenv("SDL_VIDEODRIVER", "dummy", 0);
        SDL_InitSubSystem(SDL_INIT_VIDEO);
        engine::Paths::SetContentDir(LANELOOP_BENCH_CONTENT_DIR);
        engine::Screen::SetSizeOverride(engine::Vec2{1080.0f, 1920.0f});
        engine::DisplaySettings s;
        s.headless = true;
        display = engine::Display::Create(s);
        world = std::make_unique<engine::World>();
        world->AddSystem<engine::RenderSystem>(*display);
        const auto loaded = game::Catalogue::Load(LANELOOP_BENCH_CONTENT_DIR);
        game::Catalogue::SetCurrent(loaded.catalogue);
        const game::Catalogue& catalogue = game::Catalogue::Current();
        if (spot) {
            game::HouseAdPresenter::BuildSpot(*game::HouseAdInventory::PickTrack(catalogue, 0), nullptr);
        } else {
            game::HouseAdPresenter::BuildCard(*game::HouseAdInventory::Pick(catalogue, 0), nullptr);
        }
        // Past the card's close delay; textures and strings made.
        for (int i = 0; i < 200; ++i) Frame();
    }
    ~AdRig() {
        world->DestroyAll();
        world.reset();
        display.reset();
        game::Catalogue::SetCurrent(nullptr);
        engine::Screen::Reset();
    }
    void Frame() {
        world->Step(1.0f / 60.0f);
        world->Render();
    }

    std::unique_ptr<engine::Display> display;
    std::unique_ptr<engine::World> world;
};

void BM_HouseAdCardFrame(benchmark::State& state) {
    AdRig rig(false);
    for (auto _ : state) rig.Frame();
}
BENCHMARK(BM_HouseAdCardFrame)->Unit(benchmark::kMillisecond);

void BM_HouseAdSpotFrame(benchmark::State& state) {
    AdRig rig(true);
    for (auto _ : state) rig.Frame();
}
BENCHMARK(BM_HouseAdSpotFrame)->Unit(benchmark::kMillisecond);

}  // namespace
