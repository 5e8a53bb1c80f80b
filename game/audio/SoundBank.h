#pragma once
// The game's sounds and music, synthesised at start-up: nothing is shipped
// as a recording. Effects are short and made at once; the tunes take longer
// and are made on a worker thread, so the first frame does not wait for them.
#include <future>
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
    // Every effect, made on the calling thread (a few milliseconds).
    static SoundEffects MakeEffects(int sampleRate = 44100);
    // Names of the tunes in playlist order: the main theme first.
    static std::vector<std::string> TuneNames();
    // Renders one tune; slow (tens of milliseconds per second of music).
    static Clip MakeTune(const std::string& name, int sampleRate = 44100);
    // Starts rendering every tune on its own thread; the futures hold them in TuneNames order.
    static std::vector<std::shared_future<Clip>> MakeTunesAsync(int sampleRate = 44100);
};

}  // namespace game
