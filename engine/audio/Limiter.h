#pragma once
// A look-ahead peak limiter for the final mix: the gain starts to fall a few
// milliseconds before a peak, so the output never leaves [-ceiling, ceiling]
// and never has to be clipped. Material below the ceiling passes unchanged,
// only delayed by Latency() frames. Not thread-safe: one stream, one thread.
#include <cstddef>
#include <span>
#include <vector>

namespace engine {

struct LimiterSettings {
    int channels = 2;
    int sampleRate = 44100;
    float ceiling = 0.89f;         // about -1 dBFS: room for the converter after us
    float lookaheadSeconds = 0.0015f;
    float releaseSeconds = 0.2f;   // back to full gain after a peak
};

class Limiter {
public:
    explicit Limiter(const LimiterSettings& settings = {});

    // Limits interleaved frames in place. Any length, called block after block.
    void Process(std::span<float> interleaved);
    int Latency() const { return lookahead_ - 1; }
    int Channels() const { return channels_; }
    // Lowest gain applied so far (1 = never limited) and how many frames were turned down.
    float LowestGain() const { return lowestGain_; }
    std::size_t FramesLimited() const { return framesLimited_; }

private:
    float NeededGain(const float* frame) const;

    int channels_;
    int lookahead_;
    float ceiling_;
    float releaseStep_;
    // Rings of lookahead_ entries: the delayed frames, the needed gains still
    // ahead, and the lookahead minima being averaged.
    std::vector<float> delay_;
    std::vector<float> needed_;
    std::vector<float> minima_;
    std::size_t at_ = 0;
    double minimaSum_;
    float gain_ = 1.0f;
    float lowestGain_ = 1.0f;
    std::size_t framesLimited_ = 0;
};

}  // namespace engine
