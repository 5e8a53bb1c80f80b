/*
 * Reads the sound-effects preference for the switch and, on a change, saves it, passes it to the
 * audio manager if there is one, and reports it to analytics.
 */
#include "game/ui/SoundsSwitch.h"

#include "game/audio/AudioManager.h"
#include "game/persistence/PreferencesManager.h"
#include "game/services/Analytics.h"

namespace game {

bool SoundsSwitch::Stored() const { return PreferencesManager::SoundsEnabled(); }

void SoundsSwitch::SetSoundsEnabled(bool value) {
    PreferencesManager::SetSoundsEnabled(value);
    if (auto* audio = AudioManager::Instance()) audio->SetSoundsEnabled(value);
    Analytics::SettingSounds(value);
}

}  // namespace game
