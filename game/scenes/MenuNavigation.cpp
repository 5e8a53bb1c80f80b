/*
 * Loads the main menu and holds the request back until the menu has started. Both public ways back
 * wrap their request in a callback, and a house ad picks one of them by its item's kind.
 */
#include "game/scenes/MenuNavigation.h"

#include <functional>

#include "engine/core/Object.h"
#include "game/core/Scene.h"
#include "game/shell/MainMenu.h"

namespace game {
namespace {

// Loads the main menu and, once it has started, hands it what to open.
void OpenMainMenu(std::function<void(MainMenu&)> onStarted) {
    Scene::LoadScene("MainMenu", [onStarted = std::move(onStarted)](const std::string&) {
        MainMenu* menu = MainMenu::Instance();
        if (menu == nullptr) return;
        engine::Ref<MainMenu> ref(menu);
        // The Ref is checked again because the menu may be destroyed between its load and its
        // start; the request is then dropped.
        menu->SetOnSceneStarted([ref, onStarted] {
            if (MainMenu* m = ref.Get()) onStarted(*m);
        });
    });
}

}  // namespace

void MenuNavigation::OpenOnTrack(const std::string& trackId) {
    OpenMainMenu([trackId](MainMenu& menu) { menu.SetInitialTrack(trackId); });
}

void MenuNavigation::OpenGarage() {
    OpenMainMenu([](MainMenu& menu) { menu.ShowGarage(); });
}

void HouseAdNavigation::Open(const HouseAdItem& item) {
    if (item.kind == HouseAdItem::Kind::Track) {
        MenuNavigation::OpenOnTrack(item.id);
    } else {
        // Every kind other than Track lands here, and the item's id goes unused.
        MenuNavigation::OpenGarage();
    }
}

}  // namespace game
