#pragma once
// Levels of a sound, to keep the game's sounds matched: peak, DC offset and a
// loudness close to LUFS (K-weighted, the loudest 400 ms window; short sounds
// count the silence after them, as the ear does).
#include <span>

namespace engine {

struct SoundLevels {
    float peak = 0.0f;           // largest |sample|
    float dcOffset = 0.0f;       // mean sample
    float loudness = -120.0f;    // dB, LUFS-like; -120 for silence
    long long clipped = 0;       // samples at or beyond full scale
};

SoundLevels MeasureLevels(std::span<const float> interleaved, int channels, int sampleRate);

// The gain (a factor) that brings a sound of these levels to targetLoudness
// without its peak passing peakCeiling.
float GainToLoudness(const SoundLevels& levels, float targetLoudness, float peakCeiling);

}  // namespace engine
