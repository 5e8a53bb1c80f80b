#pragma once
// A world with input and a 1080 x 1920 screen-space canvas (one pixel per
// reference unit), and helpers to build elements and press the mouse.
#include <SDL.h>

#include <memory>
#include <string>

#include "engine/input/Input.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/render/Display.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/Screen.h"
#include "engine/ui/UiSystem.h"
#include "tests/support/WorldFixture.h"

namespace uitest {

class UiTest : public testsupport::WorldTest {
protected:
    UiTest() {
        engine::Screen::SetSizeOverride(engine::Vec2{1080.0f, 1920.0f});
        input = &world.AddSystem<engine::InputSystem>();
        canvasObject = &engine::GameObject::Create("Canvas");
        canvas = &canvasObject->AddComponent<engine::Canvas>();
    }
    ~UiTest() override {
        world.DestroyAll();
        engine::Screen::Reset();
    }

    // A fixed-size element centred at (x, y) pixels from the top-left corner.
    engine::GameObject& Element(const std::string& name, engine::GameObject* parent, float x, float y, float w, float h) {
        auto& go = engine::GameObject::Create(name, parent != nullptr ? parent : canvasObject);
        auto& rt = go.AddComponent<engine::RectTransform>();
        // Anchored at the parent's top-left corner; y up in the rectangle, y down on screen.
        rt.Place({0.0f, 1.0f}, {0.5f, 0.5f}, {x, -y}, {w, h});
        return go;
    }

    void Click(engine::Vec2 p) {
        input->InjectMouseDown(0, p);
        Step();
        input->InjectMouseUp(0, p);
        Step();
    }

    engine::InputSystem* input = nullptr;
    engine::GameObject* canvasObject = nullptr;
    engine::Canvas* canvas = nullptr;
};

// An interface test that draws: a headless display with its render system.
class UiDrawingTest : public UiTest {
protected:
    void SetUp() override {
        ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_VIDEO), 0) << SDL_GetError();
        engine::DisplaySettings s;
        s.headless = true;
        display = engine::Display::Create(s);
        ASSERT_NE(display, nullptr);
        // The canvas went live before this system existed.
        world.AddSystem<engine::RenderSystem>(*display).Add(*canvas);
    }
    void TearDown() override {
        world.DestroyAll();  // textures go before their renderer
        display.reset();
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
    }

    std::unique_ptr<engine::Display> display;
};

}  // namespace uitest
