#include "game/ui/SoundsSwitch.h"

#include "engine/core/GameObject.h"
#include "game/audio/AudioManager.h"
#include "game/core/Dev.h"
#include "game/persistence/PreferencesManager.h"
#include "game/services/Analytics.h"
#include "game/ui/Switch.h"

namespace game {

void SoundsSwitch::Awake() {
    switchButton = gameObject().GetComponent<Switch>();
    if (switchButton == nullptr) {
        Dev::LogWarning("SoundsSwitch without a switch on " + gameObject().Name());
        return;
    }
    changes = switchButton->OnValueChanged().Subscribe([this](bool value) { SetSoundsEnabled(value); });
}

void SoundsSwitch::OnEnable() {
    if (switchButton != nullptr) switchButton->SetActive(PreferencesManager::SoundsEnabled());
}

void SoundsSwitch::SetSoundsEnabled(bool value) {
    PreferencesManager::SetSoundsEnabled(value);
    if (auto* audio = AudioManager::Instance()) audio->SetSoundsEnabled(value);
    Analytics::SettingSounds(value);
}

}  // namespace game
