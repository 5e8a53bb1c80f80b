#pragma once
// The real race scene with its display on a headless software renderer,
// with the screen read back and compared pixel by pixel.
#include <SDL.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "engine/anim/AnimatorSystem.h"
#include "engine/core/Paths.h"
#include "engine/input/Input.h"
#include "engine/physics/PhysicsSystem.h"
#include "engine/render/Display.h"
#include "engine/render/RenderSystem.h"
#include "engine/ui/UiSystem.h"
#include "game/core/Tools.h"
#include "game/persistence/PreferencesManager.h"
#include "game/scenes/GameScene.h"
#include "tests/support/DataDirFixture.h"
#include "tests/support/HeadlessDisplay.h"

namespace game::test {

// Two pictures of the same size, 0xAARRGGBB: how many pixels differ by more
// than some levels in a colour channel, and by how much at most.
struct PixelDifference {
    int differing = 0;
    int worst = 0;
};

// The largest difference of two colours in one of red, green and blue.
inline int ChannelDifference(Uint32 a, Uint32 b) {
    int most = 0;
    for (int shift : {0, 8, 16}) {
        most = std::max(most, std::abs(static_cast<int>((a >> shift) & 0xFF) - static_cast<int>((b >> shift) & 0xFF)));
    }
    return most;
}

inline PixelDifference Compare(const std::vector<Uint32>& a, const std::vector<Uint32>& b, int levels) {
    PixelDifference d;
    const std::size_t n = std::min(a.size(), b.size());
    for (std::size_t i = 0; i < n; ++i) {
        const int most = ChannelDifference(a[i], b[i]);
        if (most > levels) ++d.differing;
        d.worst = std::max(d.worst, most);
    }
    d.differing += static_cast<int>(std::max(a.size(), b.size()) - n);
    return d;
}

class RaceScreenTest : public testsupport::GameTest {
protected:
    explicit RaceScreenTest(int width = 540, int height = 960) : width_(width), height_(height) {}

    void SetUp() override {
        GameTest::SetUp();
        display = testsupport::HeadlessDisplay(width_, height_);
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

    // The race on this track under the autopilot, tutorial seen.
    void LoadRace(const std::string& track) {
        Tools::SetSeed(7);
        PreferencesManager::SetGameTutorialSeen(true);
        PreferencesManager::SetActiveTrack(track);
        GameScene::SetSettings({.autoplay = true, .track = {}, .skipTutorial = false});
        world.RegisterScene(GameScene::Name, GameScene::Build);
        world.LoadSceneNow(GameScene::Name);
    }
    void Frames(int n) {
        for (int i = 0; i < n; ++i) {
            Step();
            world.Render();
        }
    }
    [[nodiscard]] std::vector<Uint32> Pixels() const {
        std::vector<Uint32> px(static_cast<std::size_t>(width_) * static_cast<std::size_t>(height_));
        SDL_RenderReadPixels(display->Renderer(), nullptr, SDL_PIXELFORMAT_ARGB8888, px.data(), width_ * 4);
        return px;
    }
    [[nodiscard]] int PixelCount() const { return width_ * height_; }

    std::unique_ptr<engine::Display> display;
    engine::RenderSystem* render = nullptr;

private:
    int width_;
    int height_;
};

}  // namespace game::test
