// The race screen drawn by putting back only the damaged tiles of the still
// image (ground and road), and behind a popup by putting back the kept picture
// of the scene whenever it stays still, looks the same as the screen drawn whole: the real race
// scene with its display, compared pixel by pixel at the moments that draw the
// most — the countdown, cars and brake marks, the pause popup over the race,
// and the race after the popup closed.
#include <SDL.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "engine/anim/AnimatorSystem.h"
#include "engine/core/GameObject.h"
#include "engine/core/Paths.h"
#include "engine/input/Input.h"
#include "engine/physics/PhysicsSystem.h"
#include "engine/render/Backdrop.h"
#include "engine/render/Display.h"
#include "engine/render/RenderSystem.h"
#include "engine/ui/UiSystem.h"
#include "game/core/Tools.h"
#include "game/race/display/GameUI.h"
#include "game/race/scene/Game.h"
#include "game/scenes/GameScene.h"
#include "tests/support/DataDirFixture.h"

namespace game::test {
namespace {

constexpr int kWidth = 540;
constexpr int kHeight = 960;

class StillImageRestoreTest : public testsupport::GameTest {
protected:
    void SetUp() override {
        GameTest::SetUp();
        setenv("SDL_VIDEODRIVER", "dummy", 0);
        if (SDL_WasInit(SDL_INIT_VIDEO) == 0) SDL_Init(SDL_INIT_VIDEO);
        engine::DisplaySettings s;
        s.headless = true;
        s.width = kWidth;
        s.height = kHeight;
        display = engine::Display::Create(s);
        ASSERT_NE(display, nullptr);
        engine::Paths::SetContentDir(LANELOOP_TEST_CONTENT_DIR);
        world.AddSystem<engine::InputSystem>();
        world.AddSystem<engine::PhysicsSystem>();
        engine::UiSystem::Of(world);
        engine::AnimatorSystem::Of(world);
        render = &world.AddSystem<engine::RenderSystem>(*display);
    }
    void TearDown() override {
        GameScene::SetSettings({});
        world.DestroyAll();
        display.reset();
        GameTest::TearDown();
    }

    void Frames(int n) {
        for (int i = 0; i < n; ++i) {
            Step();
            world.Render();
        }
    }
    [[nodiscard]] std::vector<Uint32> Pixels() const {
        std::vector<Uint32> px(static_cast<std::size_t>(kWidth) * kHeight);
        SDL_RenderReadPixels(display->Renderer(), nullptr, SDL_PIXELFORMAT_ARGB8888, px.data(), kWidth * 4);
        return px;
    }
    // This frame drawn again over the whole still image must match what the tiles gave.
    ::testing::AssertionResult SameAsFullRedraw(const char* moment) {
        const std::vector<Uint32> restored = Pixels();
        render->SetDirtyRestore(false);
        engine::Backdrop::SetEnabled(display->Renderer(), false);
        world.Render();
        const std::vector<Uint32> full = Pixels();
        render->SetDirtyRestore(true);
        engine::Backdrop::SetEnabled(display->Renderer(), true);
        int differing = 0;
        int worst = 0;
        for (std::size_t i = 0; i < full.size(); ++i) {
            int d = 0;
            for (int shift : {0, 8, 16}) d = std::max(d, std::abs(static_cast<int>((restored[i] >> shift) & 0xFF) - static_cast<int>((full[i] >> shift) & 0xFF)));
            if (d > 2) ++differing;
            worst = std::max(worst, d);
        }
        // A small tolerance: nothing may be left behind from an earlier frame.
        if (differing <= static_cast<int>(full.size() / 2000)) return ::testing::AssertionSuccess();
        return ::testing::AssertionFailure() << moment << ": " << differing << " pixels differ, by up to " << worst;
    }

    std::unique_ptr<engine::Display> display;
    engine::RenderSystem* render = nullptr;
};

TEST_F(StillImageRestoreTest, TilesPutBackMatchTheWholeImageThroughARace) {
    Tools::SetSeed(7);
    PreferencesManager::SetGameTutorialSeen(true);
    PreferencesManager::SetActiveTrack("cloverleaf");
    GameScene::SetSettings({.autoplay = true, .track = {}, .skipTutorial = false});
    world.RegisterScene(GameScene::Name, GameScene::Build);
    world.LoadSceneNow(GameScene::Name);
    Frames(2);
    Game* race = Game::Instance();
    ASSERT_NE(race, nullptr);

    Frames(60);  // "3" and "2"
    EXPECT_TRUE(SameAsFullRedraw("countdown"));
    Frames(150);
    race->ReleaseCar();
    Frames(60 * 12);  // cars out, some held: brake marks behind them
    ASSERT_GE(race->CarsCount(), 2);
    EXPECT_TRUE(SameAsFullRedraw("cars"));

    engine::GameObject* hud = world.Find("GameUI");
    ASSERT_NE(hud, nullptr);
    GameUI* ui = hud->GetComponent<GameUI>();
    ASSERT_NE(ui, nullptr);
    ui->OpenSettings();
    Frames(10);
    EXPECT_TRUE(SameAsFullRedraw("popup opening"));
    Frames(60);
    EXPECT_TRUE(SameAsFullRedraw("popup open"));
    ui->CloseSettings();
    Frames(60);
    EXPECT_TRUE(SameAsFullRedraw("after the popup"));
    EXPECT_GT(render->RestoredPixels(), 0u);
}

}  // namespace
}  // namespace game::test
