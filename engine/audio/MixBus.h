#pragma once
// The last stage of the mix, run by the mixer's thread on every block of
// float samples once all voices are summed: a fixed headroom gain, the
// limiter, and optionally a copy of the result in a WAV file (to measure what
// a player hears). Set up before the mixer calls it, read after it stopped.
#include <atomic>
#include <filesystem>
#include <memory>
#include <string>

#include "engine/audio/Limiter.h"
#include "engine/audio/WavWriter.h"

namespace engine {

class MixBus {
public:
    // About -2 dB: a crash over the music and a countdown beep still fit under the ceiling.
    static constexpr float Headroom = 0.8f;

    MixBus(int channels, int sampleRate);
    // Starts copying the mix to path; false (and logged) when it cannot be created.
    bool Capture(const std::filesystem::path& path);

    // The mixer's post-mix hook: stream holds len bytes of float samples.
    static void Hook(void* bus, unsigned char* stream, int len);
    // Call once the hook is removed: finishes the capture and logs what the mix did.
    void Finish();

    float LoudestIn() const { return loudestIn_.load(std::memory_order_relaxed); }

private:
    void Process(float* samples, std::size_t count);

    int channels_;
    int sampleRate_;
    Limiter limiter_;
    WavWriter capture_;
    std::filesystem::path capturePath_;
    std::atomic<float> loudestIn_{0.0f};
};

}  // namespace engine
