#include "game/ui/MusicSwitch.h"

#include "engine/core/GameObject.h"
#include "game/audio/AudioManager.h"
#include "game/core/Dev.h"
#include "game/persistence/PreferencesManager.h"
#include "game/services/Analytics.h"
#include "game/ui/Switch.h"

namespace game {

void MusicSwitch::Awake() {
    switchButton = gameObject().GetComponent<Switch>();
    if (switchButton == nullptr) {
        Dev::LogWarning("MusicSwitch without a switch on " + gameObject().Name());
        return;
    }
    changes = switchButton->OnValueChanged().Subscribe([this](bool value) { SetMusicEnabled(value); });
}

void MusicSwitch::OnEnable() {
    if (switchButton != nullptr) switchButton->SetActive(PreferencesManager::MusicEnabled());
}

void MusicSwitch::SetMusicEnabled(bool value) {
    PreferencesManager::SetMusicEnabled(value);
    if (auto* audio = AudioManager::Instance()) audio->SetMusicEnabled(value);
    Analytics::SettingMusic(value);
}

}  // namespace game
