#include "engine/audio/Limiter.h"

#include <algorithm>
#include <cmath>

namespace engine {

Limiter::Limiter(const LimiterSettings& settings)
    : channels_(std::clamp(settings.channels, 1, 8)),
      lookahead_(std::max(1, static_cast<int>(std::lround(settings.lookaheadSeconds * static_cast<float>(settings.sampleRate))))),
      ceiling_(std::clamp(settings.ceiling, 0.01f, 1.0f)),
      releaseStep_(1.0f / std::max(1.0f, settings.releaseSeconds * static_cast<float>(settings.sampleRate))),
      delay_(static_cast<std::size_t>(lookahead_ * channels_), 0.0f),
      needed_(static_cast<std::size_t>(lookahead_), 1.0f),
      minima_(static_cast<std::size_t>(lookahead_), 1.0f),
      minimaSum_(static_cast<double>(lookahead_)) {}

float Limiter::NeededGain(const float* frame) const {
    float peak = 0.0f;
    for (int c = 0; c < channels_; ++c) peak = std::max(peak, std::isfinite(frame[c]) ? std::fabs(frame[c]) : 0.0f);
    return peak > ceiling_ ? ceiling_ / peak : 1.0f;
}

void Limiter::Process(std::span<float> interleaved) {
    const auto ch = static_cast<std::size_t>(channels_);
    const auto size = static_cast<std::size_t>(lookahead_);
    const std::size_t frames = interleaved.size() / ch;
    for (std::size_t f = 0; f < frames; ++f) {
        float* frame = interleaved.data() + f * ch;
        // The frame waits in the ring while the gain ahead of it is worked out.
        for (std::size_t c = 0; c < ch; ++c) delay_[at_ * ch + c] = std::isfinite(frame[c]) ? frame[c] : 0.0f;
        needed_[at_] = NeededGain(frame);
        // Every frame in the ring is covered by this minimum, and the average of
        // the last minima ramps the gain down smoothly before the peak arrives.
        const float lowest = *std::min_element(needed_.begin(), needed_.end());
        minimaSum_ += static_cast<double>(lowest) - static_cast<double>(minima_[at_]);
        minima_[at_] = lowest;
        const auto ramp = static_cast<float>(minimaSum_ / static_cast<double>(size));
        gain_ = std::min({1.0f, ramp, gain_ + releaseStep_});
        if (gain_ < 0.9999f) ++framesLimited_;
        lowestGain_ = std::min(lowestGain_, gain_);
        const std::size_t oldest = (at_ + 1) % size;
        for (std::size_t c = 0; c < ch; ++c) {
            // The clamp only catches rounding: the gain already keeps the peak inside.
            frame[c] = std::clamp(delay_[oldest * ch + c] * gain_, -ceiling_, ceiling_);
        }
        at_ = oldest;
    }
}

}  // namespace engine
