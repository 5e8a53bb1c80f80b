/*
 * Turns the summed float mix into what the device plays: each block is scaled, its peak noted,
 * limited in place, then passed to the WAV capture if one is open. Capture must open its file
 * before the hook is installed, and Finish must wait until the hook is removed, because the writer
 * and limiter have no lock against the mixer's thread.
 */
#include "engine/audio/MixBus.h"

#include <cmath>
#include <cstdio>
#include <span>

#include "engine/core/Log.h"

namespace engine {

MixBus::MixBus(int channels, int sampleRate)
    : channels_(channels), sampleRate_(sampleRate), limiter_(LimiterSettings{.channels = channels, .sampleRate = sampleRate}) {}

bool MixBus::Capture(const std::filesystem::path& path) {
    if (!capture_.Open(path, channels_, sampleRate_)) {
        Log::Error("Audio: cannot capture the mix to " + path.string() + ": " + capture_.Error());
        return false;
    }
    capturePath_ = path;
    Log::Info("Audio: capturing the mix to " + path.string());
    return true;
}

void MixBus::Hook(void* bus, unsigned char* stream, int len) {
    if (bus == nullptr || stream == nullptr || len <= 0) return;
    static_cast<MixBus*>(bus)->Process(reinterpret_cast<float*>(stream), static_cast<std::size_t>(len) / sizeof(float));
}

void MixBus::Process(float* samples, std::size_t count) {
    float loudest = loudestIn_.load(std::memory_order_relaxed);
    for (std::size_t i = 0; i < count; ++i) {
        // Headroom comes before the peak reading: a sum of 1.5 is recorded as 1.2, and a 0.89
        // ceiling then needs a gain of about 0.74.
        samples[i] *= Headroom;
        // An infinity would otherwise stay in the running maximum for good.
        if (std::isfinite(samples[i])) loudest = std::max(loudest, std::fabs(samples[i]));
    }
    loudestIn_.store(loudest, std::memory_order_relaxed);
    limiter_.Process(std::span<float>(samples, count));
    // Appended after limiting, so the file also carries the limiter's gain changes and delay.
    if (capture_.IsOpen()) capture_.Append(std::span<const float>(samples, count));
}

void MixBus::Finish() {
    if (!capture_.IsOpen()) return;
    const double seconds = static_cast<double>(capture_.Frames()) / sampleRate_;
    const bool ok = capture_.Finish();
    char line[256];
    std::snprintf(line, sizeof line, "Audio: mix captured to %s (%.1f s, loudest %.3f before the limiter, lowest gain %.3f, %zu frames limited)%s",
                  capturePath_.string().c_str(), seconds, static_cast<double>(LoudestIn()),
                  static_cast<double>(limiter_.LowestGain()), limiter_.FramesLimited(), ok ? "" : " - write failed");
    if (ok) Log::Info(line); else Log::Error(line);
}

}  // namespace engine
