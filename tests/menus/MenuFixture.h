#pragma once
// The main menu's parts built as the scene builds them, over a small
// catalogue of our own, with a game manager for the coins and helpers to tap
// elements by path and to let animations end.
#include <string>

#include "engine/core/GameObject.h"
#include "engine/input/Input.h"
#include "engine/render/Screen.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/UiQuery.h"
#include "engine/ui/UiSystem.h"
#include "game/manager/GameManager.h"
#include "game/progress/Cars.h"
#include "game/progress/Tracks.h"
#include "game/ui/PopupTemplates.h"
#include "tests/progress/CatalogFixture.h"

namespace menutest {

class MenuTest : public testing_catalog::CatalogTest {
protected:
    void SetUp() override {
        CatalogTest::SetUp();
        engine::Screen::SetSizeOverride(engine::Vec2{1080.0f, 1920.0f});
        input = &world.AddSystem<engine::InputSystem>();
        engine::World::ConstructionScope scope(world);
        auto& managers = engine::GameObject::Create("Managers");
        manager = &managers.AddComponent<game::GameManager>();
        auto& catalogue = engine::GameObject::Create("Catalogue");
        catalogue.AddComponent<game::Tracks>();
        catalogue.AddComponent<game::Cars>();
        canvas = &engine::GameObject::Create("Canvas");
        canvas->AddComponent<engine::Canvas>();
    }
    void TearDown() override {
        world.DestroyAll();
        engine::Screen::Reset();
        CatalogTest::TearDown();
    }
    // Taps the centre of the interactable element the path names; false when there is none.
    bool Tap(const std::string& path) {
        Step();
        const auto elements = engine::UiQuery::Visible(world);
        const engine::UiElement* e = engine::UiQuery::Find(elements, path, true);
        if (e == nullptr) return false;
        input->InjectMouseDown(0, e->rect.Center());
        Step();
        input->InjectMouseUp(0, e->rect.Center());
        Step();
        return true;
    }
    [[nodiscard]] bool Visible(const std::string& path) {
        return engine::UiQuery::Find(engine::UiQuery::Visible(world), path, false) != nullptr;
    }
    void Settle() { Step(40); }

    engine::InputSystem* input = nullptr;
    game::GameManager* manager = nullptr;
    engine::GameObject* canvas = nullptr;
};

}  // namespace menutest
