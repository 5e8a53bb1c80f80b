#include "engine/audio/Loudness.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace engine {
namespace {

// A biquad in direct form I, coefficients normalised by a0.
struct Biquad {
    double b0, b1, b2, a1, a2;
    double x1 = 0, x2 = 0, y1 = 0, y2 = 0;
    double Step(double x) {
        const double y = b0 * x + b1 * x1 + b2 * x2 - a1 * y1 - a2 * y2;
        x2 = x1;
        x1 = x;
        y2 = y1;
        y1 = y;
        return y;
    }
};

// The two stages of the K weighting, made for any rate (bilinear transform of
// the analogue prototypes): a +4 dB shelf above about 1.7 kHz (the head) and a
// high-pass below about 38 Hz.
Biquad Shelf(int rate) {
    const double q = 0.7071752369554196;
    const double k = std::tan(M_PI * 1681.974450955533 / rate);
    const double vh = std::pow(10.0, 3.999843853973347 / 20.0);
    const double vb = std::pow(vh, 0.4996667741545416);
    const double a0 = 1.0 + k / q + k * k;
    return {(vh + vb * k / q + k * k) / a0, 2.0 * (k * k - vh) / a0, (vh - vb * k / q + k * k) / a0,
            2.0 * (k * k - 1.0) / a0, (1.0 - k / q + k * k) / a0};
}

Biquad HighPass(int rate) {
    const double q = 0.5003270373238773;
    const double k = std::tan(M_PI * 38.13547087602444 / rate);
    const double a0 = 1.0 + k / q + k * k;
    // Unnormalised numerator 1, -2, 1, as the reference filter has it.
    return {1.0, -2.0, 1.0, 2.0 * (k * k - 1.0) / a0, (1.0 - k / q + k * k) / a0};
}

}  // namespace

SoundLevels MeasureLevels(std::span<const float> interleaved, int channels, int sampleRate) {
    SoundLevels out;
    if (channels < 1 || sampleRate < 1) return out;
    const auto ch = static_cast<std::size_t>(channels);
    const std::size_t frames = interleaved.size() / ch;
    if (frames == 0) return out;

    double sum = 0.0;
    for (std::size_t i = 0; i < frames * ch; ++i) {
        const float v = interleaved[i];
        out.peak = std::max(out.peak, std::fabs(v));
        if (std::fabs(v) >= 1.0f) ++out.clipped;
        sum += static_cast<double>(v);
    }
    out.dcOffset = static_cast<float>(sum / static_cast<double>(frames * ch));

    // K-weighted power per frame (channels summed), then 400 ms windows every 100 ms.
    std::vector<double> power(frames, 0.0);
    for (std::size_t c = 0; c < ch; ++c) {
        Biquad shelf = Shelf(sampleRate);
        Biquad high = HighPass(sampleRate);
        for (std::size_t f = 0; f < frames; ++f) {
            const double y = high.Step(shelf.Step(static_cast<double>(interleaved[f * ch + c])));
            power[f] += y * y;
        }
    }
    const auto window = static_cast<std::size_t>(0.4 * sampleRate);
    const std::size_t hop = std::max<std::size_t>(1, window / 4);
    double loudest = 0.0;
    for (std::size_t start = 0; start == 0 || start < frames; start += hop) {
        double energy = 0.0;
        for (std::size_t f = start; f < std::min(frames, start + window); ++f) energy += power[f];
        loudest = std::max(loudest, energy / static_cast<double>(window));
    }
    if (loudest > 0.0) out.loudness = static_cast<float>(-0.691 + 10.0 * std::log10(loudest));
    return out;
}

float GainToLoudness(const SoundLevels& levels, float targetLoudness, float peakCeiling) {
    if (levels.peak <= 0.0f || levels.loudness <= -120.0f) return 1.0f;
    const float toTarget = std::pow(10.0f, (targetLoudness - levels.loudness) / 20.0f);
    return std::min(toTarget, peakCeiling / levels.peak);
}

}  // namespace engine
