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

// Runs the job on a detached thread: nobody waits for it at exit.
std::shared_future<Clip> OnWorker(std::function<Clip()> job) {
    auto promise = std::make_shared<std::promise<Clip>>();
    std::shared_future<Clip> result = promise->get_future().share();
    std::thread([promise, job = std::move(job)] {
        try {
            promise->set_value(job());
        } catch (...) {
            promise->set_value(nullptr);
        }
    }).detach();
    return result;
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
        const int rate = Rate();
        // One worker for all: each is quick, and a clip waits only for its own.
        auto promises = std::make_shared<std::vector<std::promise<Clip>>>(slots.size());
        for (std::size_t i = 0; i < slots.size(); ++i) {
            *slots[i] = engine::AudioClip::Pending(names[i], (*promises)[i].get_future().share());
        }
        std::thread([promises, names, rate] {
            for (std::size_t i = 0; i < names.size(); ++i) {
                try {
                    (*promises)[i].set_value(CachedOrMade(names[i], rate, [&] { return SoundBank::MakeEffect(names[i], rate); }));
                } catch (...) {
                    (*promises)[i].set_value(nullptr);
                }
            }
        }).detach();
    });
    return effects;
}

const std::vector<std::shared_future<Clip>>& SoundLibrary::Tunes() {
    std::call_once(tunesOnce, [] {
        const bool audible = engine::AudioDevice::IsOpen();
        const int rate = Rate();
        for (const auto& name : SoundBank::TuneNames()) {
            if (!audible) {
                tunes->push_back(ReadyNow(engine::AudioClip::Silence(SoundBank::TuneSeconds(name), name)));
                continue;
            }
            tunes->push_back(OnWorker([name, rate] { return CachedOrMade(name, rate, [&] { return SoundBank::MakeTune(name, rate); }); }));
        }
    });
    return *tunes;
}

}  // namespace game
