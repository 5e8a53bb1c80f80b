/*
 * Gives the game manager, the purchases and the main menu small functions through which they
 * start, query or request a cloud save; each looks up the manager when it is called, so installing
 * before the manager exists is fine.
 */
#include "game/scenes/CloudSaveHooks.h"

#include "game/cloud/CloudSaveManager.h"
#include "game/manager/GameManager.h"
#include "game/progress/Purchases.h"
#include "game/shell/MainMenu.h"

namespace game {
namespace {

void SaveWithoutCallback() {
    if (CloudSaveManager* cloud = CloudSaveManager::Instance()) cloud->Save(nullptr);
}

}  // namespace

void CloudSaveHooks::Install() {
    GameManager::SetCloudSaveStart([] {
        if (CloudSaveManager* cloud = CloudSaveManager::Instance()) cloud->Initialize();
    });
    // Without a manager the answer is "not busy".
    GameManager::SetCloudSaveBusy([] {
        const CloudSaveManager* cloud = CloudSaveManager::Instance();
        return cloud != nullptr && cloud->SaveUnderWay();
    });
    Purchases::SetCloudSaveRequest(SaveWithoutCallback);
    MainMenu::SetCloudHooks(SaveWithoutCallback, [] {
        if (CloudSaveManager* cloud = CloudSaveManager::Instance()) cloud->SetSyncOnResume(true);
    });
}

}  // namespace game
