#pragma once
// The one audio output of the process. When no device can be opened (no sound
// card, CI, SDL_AUDIODRIVER pointing nowhere) the engine runs silent: every
// clip and channel call still works and keeps its state, sounds just are not
// heard, and their ends are timed by a clock instead of the mixer.
#include <functional>
#include <string>

namespace engine {

struct AudioDeviceSettings {
    int frequency = 44100;
    int channels = 2;
    int bufferSamples = 1024;
    bool silent = false;  // do not even try a device (e.g. a --mute option)
};

class AudioDevice {
public:
    // True when a real device is open; false means silent (never an error).
    // Opening again while open keeps the current device.
    static bool Open(const AudioDeviceSettings& settings = {});
    // Ends every sound and returns to silent mode. Safe when nothing is open.
    static void Close();

    static bool IsOpen();
    static std::string DriverName();  // empty while silent
    static int Frequency();           // of the open device, else the silent rate

    // Seconds on the clock that times silent playback; tests set a fake one.
    // An empty function restores the steady clock.
    static void SetClock(std::function<double()> clock);
};

}  // namespace engine
