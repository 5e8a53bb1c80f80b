#pragma once
// Shared by the audio files only: what the open mixer looks like and which
// voice owns each mixer channel. Main thread only.
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

struct Mix_Chunk;

namespace engine {
class MixBus;
class MusicStream;
struct MixerLibrary;
}

namespace engine::mixer {

struct State {
    bool open = false;
    // Set by the first open and kept after a close: chunks made while open are freed through it.
    const MixerLibrary* library = nullptr;
    std::uint64_t generation = 1;  // changes at every open and close: older voices are over
    int frequency = 44100;
    std::uint16_t format = 0;
    int channels = 2;
    std::vector<std::uint64_t> owners;  // per mixer channel: token of the voice started there, 0 = none
    std::uint64_t nextToken = 1;
    std::function<double()> clock;
    std::unique_ptr<MixBus> bus;  // the post-mix stage while open
    std::unique_ptr<MusicStream> music;  // the streamed voice (the mixer's music hook) while open
    bool capturing = false;
};

State& Get();
double Now();
// The mixer's functions; only once a device has been open.
const MixerLibrary& Library();

// Starts chunk on a free mixer channel (growing the pool when all are busy);
// returns the channel and writes the voice's token, or -1 when none is free.
int Start(Mix_Chunk* chunk, bool loop, float volume, std::uint64_t& token);
bool Owns(int channel, std::uint64_t token);
void Release(int channel, std::uint64_t token);

}  // namespace engine::mixer
