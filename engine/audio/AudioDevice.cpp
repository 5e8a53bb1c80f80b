#include "engine/audio/AudioDevice.h"

#include <SDL.h>
#include <dlfcn.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdlib>

#include "engine/audio/MixBus.h"
#include "engine/audio/MixerLibrary.h"
#include "engine/audio/MixerState.h"
#include "engine/audio/MusicStream.h"
#include "engine/core/Log.h"

namespace engine {
namespace mixer {
namespace {

constexpr int InitialChannels = 32;
constexpr int MaxChannels = 256;

}  // namespace

State& Get() {
    static State state;
    return state;
}

const MixerLibrary& Library() { return *Get().library; }

double Now() {
    auto& s = Get();
    // A clock set through SetClock wins over the steady clock.
    if (s.clock) return s.clock();
    using namespace std::chrono;
    return duration<double>(steady_clock::now().time_since_epoch()).count();
}

int Start(Mix_Chunk* chunk, bool loop, float volume, std::uint64_t& token) {
    auto& s = Get();
    if (!s.open || chunk == nullptr) return -1;
    const MixerLibrary& mix = *s.library;
    int channel = mix.PlayChannel(-1, chunk, loop ? -1 : 0);
    if (channel < 0) {
        const int count = static_cast<int>(s.owners.size());
        if (count >= MaxChannels) return -1;
        const int grown = mix.AllocateChannels(std::min(MaxChannels, count * 2));
        s.owners.resize(static_cast<std::size_t>(grown), 0);
        channel = mix.PlayChannel(-1, chunk, loop ? -1 : 0);
        if (channel < 0) return -1;
    }
    if (static_cast<std::size_t>(channel) >= s.owners.size()) s.owners.resize(static_cast<std::size_t>(channel) + 1, 0);
    token = s.nextToken++;
    s.owners[static_cast<std::size_t>(channel)] = token;
    mix.Volume(channel, static_cast<int>(std::lround(std::clamp(volume, 0.0f, 1.0f) * MIX_MAX_VOLUME)));
    return channel;
}

// Token 0 is refused outright because free channels hold 0 in the table and would match it.
bool Owns(int channel, std::uint64_t token) {
    auto& s = Get();
    return s.open && token != 0 && channel >= 0 && static_cast<std::size_t>(channel) < s.owners.size() &&
           s.owners[static_cast<std::size_t>(channel)] == token;
}

void Release(int channel, std::uint64_t token) {
    if (!Owns(channel, token)) return;
    Library().HaltChannel(channel);
    Get().owners[static_cast<std::size_t>(channel)] = 0;
}

}  // namespace mixer

namespace {

extern "C" void IgnoreAlsaError(const char*, int, const char*, int, const char*, ...) {}

// Without a sound card ALSA prints its own errors (eight lines of "ALSA lib …
// cannot find card") before SDL gives up; our one line says it better. SDL
// loads libasound itself, so reach its error handler the same way. The library
// stays loaded so the handler stays in place.
void QuietAlsa() {
#if LANELOOP_WEB
    return;  // a page plays through the browser, never ALSA
#endif
    static const bool done = [] {
        void* alsa = ::dlopen("libasound.so.2", RTLD_NOW | RTLD_LOCAL);
        if (alsa == nullptr) return true;
        using Handler = void (*)(const char*, int, const char*, int, const char*, ...);
        using SetHandler = int (*)(Handler);
        if (auto* set = reinterpret_cast<SetHandler>(::dlsym(alsa, "snd_lib_error_set_handler"))) set(&IgnoreAlsaError);
        return true;
    }();
    (void)done;
}

}  // namespace

bool AudioDevice::Open(const AudioDeviceSettings& settings) { return OpenWith(nullptr, settings); }

bool AudioDevice::OpenWith(const MixerLibrary* given, const AudioDeviceSettings& settings) {
    auto& s = mixer::Get();
    if (s.open) return true;
    std::filesystem::path capture = settings.captureMix;
    if (capture.empty()) {
        const char* env = std::getenv("LANELOOP_CAPTURE_MIX");
        if (env != nullptr) capture = env;
    }
    if (settings.silent && capture.empty()) {
        Log::Info("Audio: silent by request");
        return false;
    }
    const MixerLibrary& mix = given != nullptr ? *given : MixerLibrary::Shared();
    if (!mix.library.Usable()) {
        Log::Warning("Audio: " + mix.library.Error() + ", running silent");
        return false;
    }
    QuietAlsa();
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        Log::Info(std::string("Audio: no audio driver, running silent (") + SDL_GetError() + ")");
        return false;
    }
    const int channels = std::clamp(settings.channels, 1, 2);
    // Float: SDL sums float voices without clamping, so the limiter sees the true sum.
    if (mix.OpenAudio(settings.frequency, AUDIO_F32SYS, channels, std::max(256, settings.bufferSamples)) != 0) {
        Log::Info(std::string("Audio: no device, running silent (") + Mix_GetError() + ")");
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return false;
    }
    // The mixer stores a pause as the tick it happened at, so a pause at tick 0
    // (right after SDL starts) would be lost.
    while (SDL_GetTicks64() == 0) SDL_Delay(1);
    int frequency = 0;
    Uint16 format = 0;
    int deviceChannels = 0;
    mix.QuerySpec(&frequency, &format, &deviceChannels);
    s.open = true;
    s.library = &mix;
    ++s.generation;
    s.frequency = frequency;
    s.format = format;
    s.channels = deviceChannels;
    s.owners.assign(static_cast<std::size_t>(mix.AllocateChannels(mixer::InitialChannels)), 0);
    s.bus = std::make_unique<MixBus>(deviceChannels, frequency);
    s.capturing = !capture.empty() && s.bus->Capture(capture);
    mix.SetPostMix(&MixBus::Hook, s.bus.get());
    // The music hook writes floats: only an F32 mixer streams (else long clips take the chunk path).
    if (format == AUDIO_F32SYS) {
        s.music = std::make_unique<MusicStream>(deviceChannels);
        mix.HookMusic(&MusicStream::Hook, s.music.get());
    }
    const char* driver = SDL_GetCurrentAudioDriver();
    Log::Info(std::string("Audio: device open (") + (driver != nullptr ? driver : "?") + ", " +
              std::to_string(frequency) + " Hz)");
    return true;
}

void AudioDevice::Close() {
    auto& s = mixer::Get();
    if (!s.open) return;
    const MixerLibrary& mix = *s.library;
    mix.HaltChannel(-1);
    // Takes the mixer's lock: once it returns the hook is not running.
    mix.SetPostMix(nullptr, nullptr);
    mix.HookMusic(nullptr, nullptr);
    mix.CloseAudio();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    if (s.bus) s.bus->Finish();
    s.bus.reset();
    s.music.reset();
    s.capturing = false;
    s.open = false;
    ++s.generation;
    s.owners.clear();
    s.frequency = AudioDeviceSettings{}.frequency;
}

bool AudioDevice::IsOpen() { return mixer::Get().open; }

bool AudioDevice::Capturing() { return mixer::Get().capturing; }

std::string AudioDevice::DriverName() {
    if (!mixer::Get().open) return {};
    const char* driver = SDL_GetCurrentAudioDriver();
    return driver != nullptr ? driver : "";
}

int AudioDevice::Frequency() { return mixer::Get().frequency; }

void AudioDevice::SetClock(std::function<double()> clock) { mixer::Get().clock = std::move(clock); }

}  // namespace engine
