#pragma once
// The loader's privacy steps in a headless test scene: a 1080 x 1920 canvas
// with the age gate and the consent screen, a messages manager, a game
// manager and a real geo service on 127.0.0.1. Taps go through the event
// system like a player's; frames can be drawn and saved.
#include <SDL.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "engine/core/Templates.h"
#include "engine/input/Input.h"
#include "engine/locale/Localization.h"
#include "engine/render/Display.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/Screen.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Toggle.h"
#include "game/core/Pages.h"
#include "game/privacy/PrivacyFlow.h"
#include "game/privacy/PrivacyScreens.h"
#include "game/ui/MessagesManager.h"
#include "game/ui/Popup.h"
#include "game/ui/PopupTemplates.h"
#include "tests/privacy/GeoServerFixture.h"

namespace privacytest {

class PrivacySceneTest : public GeoServerTest {
protected:
    void SetUp() override {
        GeoServerTest::SetUp();
        ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_VIDEO), 0) << SDL_GetError();
        engine::DisplaySettings s;
        s.headless = true;
        display = engine::Display::Create(s);
        ASSERT_NE(display, nullptr);
        engine::Screen::SetSizeOverride(engine::Vec2{1080.0f, 1920.0f});
        input = &world.AddSystem<engine::InputSystem>();
        world.AddSystem<engine::RenderSystem>(*display);
        game::Pages::SetOpenerForTests([this](const std::string& url) {
            opened.push_back(url);
            return true;
        });
        game::DeploymentSettings settings = game::Deployment::Settings();
        settings.TermsUrl = "https://laneloop.test/terms";
        settings.PrivacyPolicyUrl = "https://laneloop.test/privacy";
        settings.GameDataHelpUrl = "https://laneloop.test/help";
        game::Deployment::SetForTests(settings);
    }
    void TearDown() override {
        world.DestroyAll();  // textures go before their renderer
        display.reset();
        engine::Screen::Reset();
        engine::Templates::Clear();
        game::Pages::SetOpenerForTests(nullptr);
        engine::Localization::SetLanguage("");
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
        GeoServerTest::TearDown();
    }

    // The loader's scene: canvas, messages, the two popups and the flow.
    void BuildLoader(const char* language = "en") {
        engine::Localization::SetLanguage(language);
        engine::World::ConstructionScope scope(world);
        game::PopupTemplates::Register();
        canvasObject = &engine::GameObject::Create("Canvas");
        canvasObject->AddComponent<engine::Canvas>();
        engine::GameObject::Create("Messages").AddComponent<game::MessagesManager>();
        if (game::GameManager::Instance() == nullptr) {
            engine::GameObject::Create("GameManager").AddComponent<game::GameManager>();
        }
        flow = &engine::GameObject::Create("Loader").AddComponent<game::PrivacyFlow>();
        game::PrivacyScreens::BuildLoaderPopups(canvasObject, *flow);
    }
    void StartFlow() {
        routineEnded = false;
        done = engine::GameObject::Create("Waiter").AddComponent<Waiter>(this).StartRoutine(Waiter::Await(flow, this));
    }
    // Frames in real time until the flow's routine has ended or `seconds` passed.
    void RunUntilEnded(double seconds) {
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
        while (!routineEnded && std::chrono::steady_clock::now() < deadline) {
            Step();
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
    }
    // Waits out the fetch (real time) and then the popup animations.
    void Settle() {
        FinishFetch();
        Step(40);
    }
    // "Root/child/grandchild": the first active root of that name, then children by name, depth-first.
    engine::GameObject* Lookup(const std::string& path) const {
        std::size_t start = 0;
        std::size_t slash = path.find('/');
        engine::GameObject* go = world.Find(path.substr(0, slash));
        while (go != nullptr && slash != std::string::npos) {
            start = slash + 1;
            slash = path.find('/', start);
            go = go->FindChild(path.substr(start, slash == std::string::npos ? std::string::npos : slash - start));
        }
        return go;
    }
    engine::GameObject& Find(const std::string& path) {
        engine::GameObject* go = Lookup(path);
        if (go == nullptr) throw std::runtime_error("no object " + path);
        return *go;
    }
    void Tap(const std::string& path) {
        Step();  // laid out
        const engine::Vec2 p = Find(path).GetComponent<engine::RectTransform>()->ScreenRect().Center();
        input->InjectMouseDown(0, p);
        Step();
        input->InjectMouseUp(0, p);
        Step();
    }
    bool On(const std::string& path) { return Find(path).GetComponent<engine::Toggle>()->IsOn(); }
    bool Enabled(const std::string& path) { return Find(path).GetComponent<engine::Button>()->IsInteractable(); }
    game::Popup& PopupNamed(const std::string& name) { return *Find(name).GetComponent<game::Popup>(); }
    bool Shown(const std::string& name) {
        engine::GameObject* go = Lookup(name);
        return go != nullptr && go->ActiveInHierarchy() && go->GetComponent<game::Popup>()->IsShown();
    }
    // Draws one frame; saved as <LANELOOP_PRIVACY_SHOTS>/<name>.png when that is set.
    void Shot(const std::string& name) {
        Step(40);
        world.Render();
        if (const char* dir = std::getenv("LANELOOP_PRIVACY_SHOTS")) {
            std::filesystem::create_directories(dir);
            EXPECT_TRUE(display->SavePng(std::string(dir) + "/" + name + ".png"));
        }
    }

    // Awaits the flow like the loader does, then notes that it ended.
    class Waiter : public engine::Component {
    public:
        explicit Waiter(PrivacySceneTest* t) : test(t) {}
        static engine::Routine Await(game::PrivacyFlow* flow, PrivacySceneTest* test) {
            co_await flow->AskPrivacy();
            test->routineEnded = true;
        }
        PrivacySceneTest* test;
    };

    std::unique_ptr<engine::Display> display;
    engine::InputSystem* input = nullptr;
    engine::GameObject* canvasObject = nullptr;
    game::PrivacyFlow* flow = nullptr;
    engine::RoutineHandle done;
    bool routineEnded = false;
    std::vector<std::string> opened;
};

}  // namespace privacytest
