#include "game/scenes/Managers.h"

#include "engine/core/GameObject.h"
#include "game/ads/AdsManager.h"
#include "game/audio/AudioManager.h"
#include "game/cloud/CloudSaveManager.h"
#include "game/manager/GameManager.h"
#include "game/progress/Purchases.h"
#include "game/race/scene/ThemeManager.h"
#include "game/shell/DesktopKeys.h"
#include "game/ui/MessagesManager.h"

namespace game {

Managers::Live Managers::Ensure() {
    GameManager* existing = GameManager::Instance();
    engine::GameObject* live = existing != nullptr ? &existing->gameObject() : nullptr;
    if (live == nullptr) {
        auto& managers = engine::GameObject::Create("Managers");
        live = &managers;
        auto& manager = managers.AddComponent<GameManager>();
        managers.AddComponent<AudioManager>();
        managers.AddComponent<ThemeManager>();
        managers.AddComponent<MessagesManager>();
        auto& cloud = managers.AddComponent<CloudSaveManager>();
        manager.SetCloudSave(&cloud, cloud.LifeToken());
        manager.SetPaidItemsSource(&Purchases::PaidItems);
        managers.AddComponent<AdsManager>();
        managers.AddComponent<DesktopKeys>();
        // The ads start once the remote configuration has.
        GameManager::ServiceSteps steps;
        steps.ads = [] {
            if (AdsManager* ads = AdsManager::Instance()) ads->Initialize();
        };
        manager.SetServiceSteps(std::move(steps));
        engine::GameObject::DontDestroyOnLoad(managers);
    }
    ThemeManager* themes = ThemeManager::Instance();
    if (themes == nullptr) {
        auto& own = engine::GameObject::Create("ThemeManager");
        themes = &own.AddComponent<ThemeManager>();
    }
    // The managers' own one claims the instance first when both were made now.
    if (ThemeManager* kept = live->GetComponent<ThemeManager>()) themes = kept;
    return {live, themes};
}

}  // namespace game
