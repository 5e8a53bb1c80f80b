#include "game/scenes/Managers.h"

#include "engine/core/GameObject.h"
#include "game/ads/AdsManager.h"
#include "game/ads/HouseAdPresenter.h"
#include "game/audio/AudioManager.h"
#include "game/cloud/CloudSaveManager.h"
#include "game/manager/GameManager.h"
#include "game/race/scene/EffectPlayer.h"
#include "game/race/scene/ThemeManager.h"
#include "game/scenes/CloudSaveHooks.h"
#include "game/scenes/MenuNavigation.h"
#include "game/shell/DesktopKeys.h"
#include "game/ui/MessagesManager.h"

namespace game {

void Managers::Ensure() {
    if (GameManager::Instance() == nullptr) {
        auto& managers = engine::GameObject::Create("Managers");
        auto& manager = managers.AddComponent<GameManager>();
        managers.AddComponent<AudioManager>();
        managers.AddComponent<ThemeManager>();
        managers.AddComponent<MessagesManager>();
        managers.AddComponent<CloudSaveManager>();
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
    if (ThemeManager::Instance() == nullptr) {
        auto& themes = engine::GameObject::Create("ThemeManager");
        themes.AddComponent<ThemeManager>();
    }
    CloudSaveHooks::Install();
    // A house ad's "Show me" lands on the item it promotes.
    HouseAdPresenter::SetItemOpener([](const HouseAdItem& item) {
        if (item.kind == HouseAdItem::Kind::Track) {
            MenuNavigation::OpenOnTrack(item.id);
        } else {
            MenuNavigation::OpenGarage();
        }
    });
    EffectPlayer::SetSink([](const Clip& clip, float volume) {
        if (AudioManager* audio = AudioManager::Instance()) audio->PlayEffect(clip, volume);
    });
}

}  // namespace game
