/*
 * Sends a flip of the switch to the stored preference, the audio manager and analytics; the
 * preference is stored even when there is no audio manager.
 */
#include "game/ui/MusicSwitch.h"

#include "game/audio/AudioManager.h"
#include "game/persistence/PreferencesManager.h"
#include "game/services/Analytics.h"

namespace game {

bool MusicSwitch::Stored() const { return PreferencesManager::MusicEnabled(); }

void MusicSwitch::SetMusicEnabled(bool value) {
    PreferencesManager::SetMusicEnabled(value);
    if (auto* audio = AudioManager::Instance()) audio->SetMusicEnabled(value);
    Analytics::SettingMusic(value);
}

}  // namespace game
