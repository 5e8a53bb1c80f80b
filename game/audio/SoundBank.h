#pragma once
// The game's sounds and music, synthesised: nothing is shipped as a
// recording. Effects are short; the tunes take longer (SoundLibrary makes
// them on workers, when they can be heard, and keeps them in the cache).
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
    // Raised whenever the synthesiser or a sound changes: kept sounds of an older version are not read.
    static constexpr int SynthVersion = 1;

    // Every effect, made on the calling thread (a few milliseconds).
    static SoundEffects MakeEffects(int sampleRate = 44100);
    // The effects' names, in SoundEffects order, and one of them by name (null if unknown).
    static std::vector<std::string> EffectNames();
    static Clip MakeEffect(const std::string& name, int sampleRate = 44100);
    // A tune's length without rendering it (0 if unknown).
    static double TuneSeconds(const std::string& name);
    // Names of the tunes in playlist order: the main theme first.
    static std::vector<std::string> TuneNames();
    // Renders one tune; slow (tens of milliseconds per second of music).
    static Clip MakeTune(const std::string& name, int sampleRate = 44100);
};

}  // namespace game
