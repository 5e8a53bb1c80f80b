#include "game/shell/Loader.h"

#include "engine/core/GameObject.h"
#include "game/core/Dev.h"
#include "game/manager/GameManager.h"
#include "game/core/Tools.h"
#include "game/persistence/DataManager.h"
#include "game/core/Pages.h"
#include "game/core/Scene.h"
#include "game/ui/Popup.h"

namespace game {
void Loader::SetDataErrorPopup(Popup* popup) { dataErrorPopup = popup; }

void Loader::SetGameManager(GameManager* manager) { gameManager = manager; }


void Loader::Start() { StartRoutine(Run()); }

engine::Routine Loader::Run() {
    // 1. Let the scene draw once.
    co_await engine::NextFrame();
    // 2.
    Dev::Log("Scene: Loader");
    // 3. Unreadable game data: nothing may overwrite it; the player is told and the app stops here.
    if (!DataManager::IsValid()) {
        Dev::LogError("Game data could not be read");
        stoppedOnDataError = true;
        if (Popup* popup = dataErrorPopup.Get()) {
            popup->gameObject().SetActive(true);
            popup->Show();
        }
        co_return;
    }
    // 4.
    if (!DataManager::InstallationId()) {
        DataManager::SetInstallationId(Tools::RandomString(InstallationIdLength));
        (void)DataManager::SaveDataAsync();
    }
    // 5.-8. Country rules, age gate and consent.
    if (firstRunFlow) co_await firstRunFlow();
    // 9. The menu loads while the services start.
    engine::Ref<Loader> self(this);
    Scene::PreloadScene(NextScene, [self] {
        if (Loader* l = self.Get()) l->sceneReady = true;
    });
    if (GameManager* manager = gameManager.Get()) manager->Initialize();
    // 10.
    while (!sceneReady) co_await engine::NextFrame();
    Scene::ActivatePreloadedScene();
}

void Loader::NavigateToPrivacyPolicy() { Pages::OpenPrivacyPolicy(); }
void Loader::NavigateToTerms() { Pages::OpenTerms(); }
void Loader::NavigateToGameDataHelp() { Pages::OpenGameDataHelp(); }

}  // namespace game
