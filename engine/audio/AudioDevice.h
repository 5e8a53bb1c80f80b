#pragma once
// The mixer runs in float and ends in a limiter (MixBus), so voices that add up
// past full scale are turned down instead of clipped.
// The one audio output of the process. When no device can be opened (no sound
// card, CI, SDL_AUDIODRIVER pointing nowhere) the engine runs silent: every
// clip and channel call still works and keeps its state, sounds just are not
// heard, and their ends are timed by a clock instead of the mixer.
#include <filesystem>
#include <functional>
#include <string>

namespace engine {

struct MixerLibrary;

struct AudioDeviceSettings {
    int frequency = 44100;
    int channels = 2;
    int bufferSamples = 1024;
    bool silent = false;  // do not even try a device (e.g. a --mute option)
    // Copy the final mix to this float WAV file. Empty: LANELOOP_CAPTURE_MIX, if
    // set. A capture opens the device even when silent was asked (headless runs
    // then mix on SDL's dummy driver).
    std::filesystem::path captureMix;
};

class AudioDevice {
public:
    // True when a real device is open; false means silent (never an error).
    // Opening again while open keeps the current device.
    static bool Open(const AudioDeviceSettings& settings = {});
    // Open through a given copy of the mixer (tests: one that cannot be loaded);
    // null is the process's own, loaded only once a device is really tried.
    static bool OpenWith(const MixerLibrary* mixer, const AudioDeviceSettings& settings = {});
    // Ends every sound and returns to silent mode. Safe when nothing is open.
    static void Close();

    static bool IsOpen();
    // The mix is being copied to a file: the game should then run in real time.
    static bool Capturing();
    static std::string DriverName();  // empty while silent
    static int Frequency();           // of the open device, else the silent rate

    // Seconds on the clock that times silent playback; tests set a fake one.
    // An empty function restores the steady clock.
    static void SetClock(std::function<double()> clock);
};

}  // namespace engine
