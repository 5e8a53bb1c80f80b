#pragma once
// SDL2_mixer, opened when the audio device is first opened rather than at
// start: it brings FluidSynth, JACK, Opus, Vorbis and more, and a silent run
// (headless, --mute, no sound card) never needs it.
#include <SDL_mixer.h>

#include "engine/core/SharedLibrary.h"

namespace engine {

// The functions of SDL2_mixer the audio files call, bound all at once.
struct MixerLibrary : LibraryFunctions<MixerLibrary> {
    static constexpr const char* Name = "libSDL2_mixer-2.0.so.0";
    explicit MixerLibrary(const char* soname = Name);

    decltype(&Mix_OpenAudio) OpenAudio = nullptr;
    decltype(&Mix_CloseAudio) CloseAudio = nullptr;
    decltype(&Mix_QuerySpec) QuerySpec = nullptr;
    decltype(&Mix_AllocateChannels) AllocateChannels = nullptr;
    decltype(&Mix_PlayChannel) PlayChannel = nullptr;
    decltype(&Mix_HaltChannel) HaltChannel = nullptr;
    decltype(&Mix_Playing) Playing = nullptr;
    decltype(&Mix_Pause) Pause = nullptr;
    decltype(&Mix_Resume) Resume = nullptr;
    decltype(&Mix_Volume) Volume = nullptr;
    decltype(&Mix_LoadWAV) LoadWAV = nullptr;
    decltype(&Mix_FreeChunk) FreeChunk = nullptr;
    decltype(&Mix_SetPostMix) SetPostMix = nullptr;
    decltype(&Mix_HookMusic) HookMusic = nullptr;
};

}  // namespace engine
