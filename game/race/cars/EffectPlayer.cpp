/*
 * Drops the request when there is no clip or no audio manager, so callers need no checks.
 */
#include "game/race/cars/EffectPlayer.h"

#include "game/audio/AudioManager.h"

namespace game {

void EffectPlayer::PlayEffect(const std::shared_ptr<const engine::AudioClip>& clip, float volume) {
    if (!clip) return;
    if (AudioManager* audio = AudioManager::Instance()) audio->PlayEffect(clip, volume);
}

}  // namespace game
