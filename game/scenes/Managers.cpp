#include "game/scenes/Managers.h"

#include "engine/core/GameObject.h"
#include "game/ads/AdsManager.h"
#include "game/audio/AudioManager.h"
#include "game/cloud/CloudSaveManager.h"
#include "game/core/Dev.h"
#include "game/core/SingleInstance.h"
#include "game/manager/GameManager.h"
#include "game/progress/Purchases.h"
#include "game/race/scene/ThemeManager.h"
#include "game/scenes/MenuNavigation.h"
#include "game/shell/DesktopKeys.h"
#include "game/ui/MessagesManager.h"

namespace game {
namespace {

// Keeps the set on the managers' object, so a later scene finds the same ones.
class ManagerSetHolder : public engine::Component, public SingleInstance<ManagerSetHolder> {
public:
    void Awake() override { ClaimOrDestroy(*this); }
    void OnDestroy() override { Release(*this); }
    ManagerSet set;
};

}  // namespace

ManagerSet Managers::Ensure() {
    ManagerSet set;
    if (ManagerSetHolder* holder = ManagerSetHolder::Instance()) {
        set = holder->set;
    } else if (GameManager::Instance() != nullptr) {
        // A second set would destroy itself at once; the scene goes without.
        Dev::LogWarning("Managers: a game manager made elsewhere; this scene gets none of the managers");
    } else {
        auto& managers = engine::GameObject::Create("Managers");
        auto& manager = managers.AddComponent<GameManager>();
        auto& audio = managers.AddComponent<AudioManager>();
        auto& themes = managers.AddComponent<ThemeManager>();
        auto& messages = managers.AddComponent<MessagesManager>();
        auto& cloud = managers.AddComponent<CloudSaveManager>();
        auto& ads = managers.AddComponent<AdsManager>();
        ads.SetManagers(&audio, &messages);
        managers.AddComponent<DesktopKeys>();
        set = {&manager, &audio, &messages, &cloud, &ads, &themes};
        managers.AddComponent<ManagerSetHolder>().set = set;
        manager.SetCloudSave(&cloud, cloud.LifeToken());
        cloud.SetGameManager(&manager);
        cloud.SetMessages(&messages);
        manager.SetPaidItemsSource(&Purchases::PaidItems);
        managers.AddComponent<HouseAdNavigation>();  // where a house ad's "Show me" leads
        // The ads start once the remote configuration has.
        GameManager::ServiceSteps steps;
        steps.ads = [adsRef = set.ads] {
            if (AdsManager* a = adsRef.Get()) a->Initialize();
        };
        manager.SetServiceSteps(std::move(steps));
        engine::GameObject::DontDestroyOnLoad(managers);
    }
    ThemeManager* themes = ThemeManager::Instance();
    if (themes == nullptr) {
        auto& own = engine::GameObject::Create("ThemeManager");
        themes = &own.AddComponent<ThemeManager>();
    }
    // The set's own one claims the instance first when both were made now.
    if (!set.themes) set.themes = themes;
    return set;
}

}  // namespace game
