#pragma once
// Sound effects of the race go through the game's audio manager while one
// runs; without one (tools, tests) they are silent.
#include <memory>

namespace engine {
class AudioClip;
}

namespace game {

class EffectPlayer {
public:
    static void PlayEffect(const std::shared_ptr<const engine::AudioClip>& clip, float volume);
};

}  // namespace game
