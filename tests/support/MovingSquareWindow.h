#pragma once
// A software window of the dummy video driver showing a still ground and one
// see-through square that moves: frames that change in a small part.
#include <SDL.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>

#include "engine/core/GameObject.h"
#include "engine/render/Display.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/ScreenPixels.h"
#include "engine/render/ShapeRenderer.h"
#include "tests/support/WorldFixture.h"

namespace testsupport {

class MovingSquareWindow : public WorldTest {
protected:
    void SetUp() override {
        setenv("SDL_VIDEODRIVER", "dummy", 0);
        ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_VIDEO), 0) << SDL_GetError();
        engine::DisplaySettings s;
        s.width = 540;
        s.height = 960;
        s.vsync = false;
        display = engine::Display::Create(s);
        ASSERT_NE(display, nullptr);
        if (!WindowServes()) GTEST_SKIP() << "no software window here";
        world.AddSystem<engine::RenderSystem>(*display);
        auto& ground = engine::GameObject::Create("Ground").AddComponent<engine::ShapeRenderer>();
        ground.EditMesh().AddRect({-20, -20, 40, 40}, engine::Color::Hex(0x3A7D44));
        ground.SetStatic(true);
        mover = &engine::GameObject::Create("Mover").AddComponent<engine::ShapeRenderer>();
        mover->EditMesh().AddRect({-0.3f, -0.3f, 0.6f, 0.6f}, engine::Color{0x20, 0x50, 0xE0, 200});
    }
    void TearDown() override {
        world.DestroyAll();
        display.reset();
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
    }
    // What the test needs of the window; by default a screen it can reach.
    [[nodiscard]] virtual bool WindowServes() const { return engine::ScreenPixels::Surface(display->Renderer()) != nullptr; }

    std::unique_ptr<engine::Display> display;
    engine::ShapeRenderer* mover = nullptr;
};

}  // namespace testsupport
