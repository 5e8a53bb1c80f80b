#pragma once
// 16-bit samples: how long clips (the tunes) are kept, at half the size of floats.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <span>
#include <vector>

namespace engine::pcm16 {

constexpr float Scale = 32767.0f;

inline std::int16_t FromFloat(float v) {
    if (!std::isfinite(v)) return 0;
    return static_cast<std::int16_t>(std::lround(std::clamp(v, -1.0f, 1.0f) * Scale));
}

inline float ToFloat(std::int16_t v) { return static_cast<float>(v) / Scale; }

inline std::vector<std::int16_t> FromFloats(std::span<const float> samples) {
    std::vector<std::int16_t> out(samples.size());
    std::transform(samples.begin(), samples.end(), out.begin(), FromFloat);
    return out;
}

inline std::vector<float> ToFloats(std::span<const std::int16_t> samples) {
    std::vector<float> out(samples.size());
    std::transform(samples.begin(), samples.end(), out.begin(), ToFloat);
    return out;
}

}  // namespace engine::pcm16
