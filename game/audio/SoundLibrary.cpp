#include "game/audio/SoundLibrary.h"

#include <chrono>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <thread>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioDevice.h"
#include "engine/core/Log.h"
#include "game/audio/SoundCache.h"

namespace game {
namespace {

// A silent stand-in times like a short sound.
constexpr double kSilentEffectSeconds = 0.25;

std::once_flag effectsOnce;
std::once_flag tunesOnce;
SoundEffects effects;
// Never destroyed: a worker may still finish while the process exits.
auto* tunes = new std::vector<std::shared_future<Clip>>();

int Rate() { return engine::AudioDevice::Frequency() > 0 ? engine::AudioDevice::Frequency() : 44100; }

// Read from the cache, else made and kept there.
Clip CachedOrMade(const std::string& name, int rate, const std::function<Clip()>& make) {
    if (Clip kept = SoundCache::Load(name, rate)) return kept;
    const auto started = std::chrono::steady_clock::now();
    Clip made = make();
    const auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - started).count();
    if (made) {
        engine::Log::Info("Audio: made " + name + " (" + std::to_string(static_cast<int>(made->Length())) + " s) in " +
                          std::to_string(ms) + " ms");
        SoundCache::Save(name, rate, *made);
    }
    return made;
}

// Makes the named sounds one after another on one detached thread (nobody
// waits for it at exit), in the order given; each future is ready as soon as
// its own sound is.
std::vector<std::shared_future<Clip>> InOrderOnWorker(const std::vector<std::string>& names, int rate,
                                                      Clip (*make)(const std::string&, int)) {
    auto promises = std::make_shared<std::vector<std::promise<Clip>>>(names.size());
    std::vector<std::shared_future<Clip>> futures;
    for (auto& p : *promises) futures.push_back(p.get_future().share());
    std::thread([promises, names, rate, make] {
        for (std::size_t i = 0; i < names.size(); ++i) {
            try {
                (*promises)[i].set_value(CachedOrMade(names[i], rate, [&] { return make(names[i], rate); }));
            } catch (...) {
                (*promises)[i].set_value(nullptr);
            }
        }
    }).detach();
    return futures;
}

std::shared_future<Clip> ReadyNow(Clip clip) {
    std::promise<Clip> p;
    p.set_value(std::move(clip));
    return p.get_future().share();
}

}  // namespace

const SoundEffects& SoundLibrary::Effects() {
    std::call_once(effectsOnce, [] {
        const std::vector<std::string> names = SoundBank::EffectNames();
        std::vector<Clip*> slots = {&effects.touch, &effects.money,     &effects.brake, &effects.crash,
                                    &effects.point, &effects.countdown, &effects.go,    &effects.gameOver};
        if (!engine::AudioDevice::IsOpen()) {
            for (std::size_t i = 0; i < slots.size(); ++i) *slots[i] = engine::AudioClip::Silence(kSilentEffectSeconds, names[i]);
            return;
        }
        // One worker for all: each is quick, and a clip waits only for its own.
        const auto made = InOrderOnWorker(names, Rate(), &SoundBank::MakeEffect);
        for (std::size_t i = 0; i < slots.size(); ++i) *slots[i] = engine::AudioClip::Pending(names[i], made[i]);
    });
    return effects;
}

const std::vector<std::shared_future<Clip>>& SoundLibrary::Tunes() {
    std::call_once(tunesOnce, [] {
        const std::vector<std::string> names = SoundBank::TuneNames();
        if (!engine::AudioDevice::IsOpen()) {
            for (const auto& name : names) tunes->push_back(ReadyNow(engine::AudioClip::Silence(SoundBank::TuneSeconds(name), name)));
            return;
        }
        // One worker, the main theme first: it is heard first, and only one tune's
        // samples are in the making at a time, not four at the peak.
        *tunes = InOrderOnWorker(names, Rate(), &SoundBank::MakeTune);
    });
    return *tunes;
}

}  // namespace game
