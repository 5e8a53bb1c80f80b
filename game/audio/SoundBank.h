#pragma once
// The game's sounds and music, synthesised: nothing is shipped as a
// recording. Effects are short; the tunes take longer (SoundLibrary makes
// them on workers, when they can be heard, and keeps them in the cache).
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace engine {
class AudioClip;
}

namespace game {

using Clip = std::shared_ptr<const engine::AudioClip>;

struct SoundEffects {
    Clip touch;      // button click
    Clip money;      // coins paid or received
    Clip brake;      // a car slowing down
    Clip crash;      // two cars touching
    Clip point;      // a checkpoint scored
    Clip countdown;  // one number of the countdown
    Clip go;         // the start
    Clip gameOver;   // the race is over
};

class SoundBank {
public:
    // Raised whenever the synthesiser or an effect changes: kept sounds of an
    // older version are not read (a tune's notes are in its fingerprint).
    static constexpr int SynthVersion = 2;
    // Every effect is made this loud (dB, LUFS-like, see engine/audio/Loudness.h),
    // unless its peak would pass EffectPeak first.
    static constexpr float EffectLoudness = -16.0f;
    static constexpr float EffectPeak = 0.9f;
    static constexpr float TunePeak = 0.7f;
    // No tune is shorter: a race hears each arrangement once or twice, not ten times.
    static constexpr double MinTuneSeconds = 120.0;

    // Every effect, made on the calling thread (a few milliseconds).
    static SoundEffects MakeEffects(int sampleRate = 44100);
    // The effects' names, in SoundEffects order, and one of them by name (null if unknown).
    static std::vector<std::string> EffectNames();
    static Clip MakeEffect(const std::string& name, int sampleRate = 44100);
    // A tune's length without rendering it (0 if unknown).
    static double TuneSeconds(const std::string& name);
    // A tune is a string of passes of eight bars, each arranged its own way; one pass's length.
    static double TunePassSeconds(const std::string& name);
    // Names of the tunes in playlist order: the main theme first.
    static std::vector<std::string> TuneNames();
    // Renders one tune (a few milliseconds per second of music), kept as 16-bit samples.
    static Clip MakeTune(const std::string& name, int sampleRate = 44100);
    // Changes whenever the named sound would come out differently: the cache's key.
    static std::uint64_t Fingerprint(const std::string& name);
};

}  // namespace game
