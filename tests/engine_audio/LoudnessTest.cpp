// The level measurements the game's sounds are matched with: a sine reads as
// the loudness meters read it, offsets and clipped samples are counted.
#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <vector>

#include "engine/audio/Loudness.h"

namespace {

std::vector<float> Tone(float amplitude, float hz, float offset, float seconds, int rate) {
    std::vector<float> s(static_cast<std::size_t>(seconds * static_cast<float>(rate)));
    for (std::size_t i = 0; i < s.size(); ++i) {
        s[i] = offset + amplitude * std::sin(2.0f * std::numbers::pi_v<float> * hz * static_cast<float>(i) / static_cast<float>(rate));
    }
    return s;
}

TEST(Loudness, LevelsOfKnownSignals) {
    struct Case {
        const char* what;
        float amplitude, hz, offset, seconds;
        int rate;
        float loudness, dc;
        long long clipped;
    };
    // A full-scale 997 Hz sine in one channel reads -3.01 LUFS; -20 dB reads 20 dB less.
    const Case cases[] = {
        {"full-scale 997 Hz", 0.999f, 997.0f, 0.0f, 1.0f, 48000, -3.02f, 0.0f, 0},
        {"-20 dB at 44.1 kHz", 0.1f, 997.0f, 0.0f, 1.0f, 44100, -23.01f, 0.0f, 0},
        {"an offset is no loudness", 0.1f, 997.0f, -0.2f, 1.0f, 44100, -23.01f, -0.2f, 0},
        // A 100 ms blip is judged over 400 ms, as a short sound is heard: 6 dB below its steady level.
        {"a short blip", 0.1f, 997.0f, 0.0f, 0.1f, 44100, -29.03f, 0.0f, 0},
    };
    for (const Case& c : cases) {
        const auto s = Tone(c.amplitude, c.hz, c.offset, c.seconds, c.rate);
        const auto l = engine::MeasureLevels(s, 1, c.rate);
        EXPECT_NEAR(l.loudness, c.loudness, 0.15f) << c.what;
        EXPECT_NEAR(l.dcOffset, c.dc, 0.002f) << c.what;
        EXPECT_EQ(l.clipped, c.clipped) << c.what;
    }
    EXPECT_EQ(engine::MeasureLevels(std::vector<float>(1000, 0.0f), 1, 44100).loudness, -120.0f);
    const auto over = engine::MeasureLevels(Tone(1.5f, 50.0f, 0.0f, 0.1f, 8000), 1, 8000);
    EXPECT_GT(over.clipped, 0);
    EXPECT_FLOAT_EQ(over.peak, 1.5f);
}

TEST(Loudness, GainReachesTheTargetUnlessThePeakStopsIt) {
    engine::SoundLevels l;
    l.peak = 0.2f;
    l.loudness = -26.0f;
    EXPECT_NEAR(engine::GainToLoudness(l, -16.0f, 0.9f), std::pow(10.0f, 0.5f), 1e-4f);
    l.peak = 0.5f;
    EXPECT_FLOAT_EQ(engine::GainToLoudness(l, -16.0f, 0.9f), 0.9f / 0.5f);
    EXPECT_FLOAT_EQ(engine::GainToLoudness(engine::SoundLevels{}, -16.0f, 0.9f), 1.0f) << "silence stays silent";
}

}  // namespace
