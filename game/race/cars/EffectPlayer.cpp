#include "game/race/cars/EffectPlayer.h"

namespace game {
namespace {
EffectSink& Sink() {
    static EffectSink sink;
    return sink;
}
}  // namespace

void EffectPlayer::SetSink(EffectSink sink) { Sink() = std::move(sink); }

void EffectPlayer::PlayEffect(const std::shared_ptr<const engine::AudioClip>& clip, float volume) {
    if (clip && Sink()) Sink()(clip, volume);
}

}  // namespace game
