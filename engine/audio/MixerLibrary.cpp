/*
 * Fills the table of SDL2_mixer function pointers from the library named by soname; the audio code
 * makes its mixer calls through it once AudioDevice has found the library usable.
 */
#include "engine/audio/MixerLibrary.h"

namespace engine {

MixerLibrary::MixerLibrary(const char* soname) : LibraryFunctions(soname) {
    // A pointer added to the struct needs its own line here, or it keeps its null default.
    LANELOOP_BIND(library, OpenAudio, Mix_OpenAudio);
    LANELOOP_BIND(library, CloseAudio, Mix_CloseAudio);
    LANELOOP_BIND(library, QuerySpec, Mix_QuerySpec);
    LANELOOP_BIND(library, AllocateChannels, Mix_AllocateChannels);
    LANELOOP_BIND(library, PlayChannel, Mix_PlayChannel);
    LANELOOP_BIND(library, HaltChannel, Mix_HaltChannel);
    LANELOOP_BIND(library, Playing, Mix_Playing);
    LANELOOP_BIND(library, Pause, Mix_Pause);
    LANELOOP_BIND(library, Resume, Mix_Resume);
    LANELOOP_BIND(library, Volume, Mix_Volume);
    LANELOOP_BIND(library, LoadWAV, Mix_LoadWAV);
    LANELOOP_BIND(library, FreeChunk, Mix_FreeChunk);
    LANELOOP_BIND(library, SetPostMix, Mix_SetPostMix);
    LANELOOP_BIND(library, HookMusic, Mix_HookMusic);
}

}  // namespace engine
