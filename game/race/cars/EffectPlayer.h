#pragma once
// Sound effects of the race go through the game's audio service once it is
// running; until one is set (tools, tests) they are silent.
#include <functional>
#include <memory>

namespace engine {
class AudioClip;
}

namespace game {

using EffectSink = std::function<void(const std::shared_ptr<const engine::AudioClip>& clip, float volume)>;

class EffectPlayer {
public:
    static void SetSink(EffectSink sink);
    static void PlayEffect(const std::shared_ptr<const engine::AudioClip>& clip, float volume);
};

}  // namespace game
