#include "game/audio/SoundLibrary.h"

#include <mutex>

#include "engine/audio/AudioDevice.h"

namespace game {
namespace {

std::once_flag effectsOnce;
std::once_flag tunesOnce;
SoundEffects effects;
// Never destroyed: a tune thread may still finish while the process exits.
auto* tunes = new std::vector<std::shared_future<Clip>>();

int Rate() { return engine::AudioDevice::Frequency() > 0 ? engine::AudioDevice::Frequency() : 44100; }

}  // namespace

void SoundLibrary::Preload() {
    std::call_once(tunesOnce, [] { *tunes = SoundBank::MakeTunesAsync(Rate()); });
}

const SoundEffects& SoundLibrary::Effects() {
    std::call_once(effectsOnce, [] { effects = SoundBank::MakeEffects(Rate()); });
    return effects;
}

const std::vector<std::shared_future<Clip>>& SoundLibrary::Tunes() {
    Preload();
    return *tunes;
}

void SoundLibrary::WaitForTunes() {
    if (tunes->empty()) return;
    for (const auto& t : *tunes) t.wait();
}

}  // namespace game
