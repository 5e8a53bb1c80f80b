// The sounds the game ships: every effect centred and as loud as the others,
// every tune long enough that a race does not hear it come round, and
// arranged so that its passes differ.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/audio/Loudness.h"
#include "game/audio/SoundBank.h"

namespace {

using game::SoundBank;

TEST(ShippedSounds, EffectsAreCentredAndMatchedInLoudness) {
    struct Row {
        const char* name;
        float quietestDb;  // below the target only where the peak ceiling stops the gain first
    };
    const float target = SoundBank::EffectLoudness;
    const Row rows[] = {
        {"touch", target - 7.0f},  // a 20 ms click: judged over 400 ms it reads quiet at full peak
        {"money", target - 0.5f},     {"brake", target - 0.5f}, {"crash", target - 0.5f},
        {"point", target - 0.5f},     {"countdown", target - 0.5f}, {"go", target - 0.5f},
        {"gameover", target - 0.5f},
    };
    ASSERT_EQ(std::size(rows), SoundBank::EffectNames().size());
    for (const Row& row : rows) {
        const auto clip = SoundBank::MakeEffect(row.name);
        ASSERT_NE(clip, nullptr) << row.name;
        const auto l = engine::MeasureLevels(clip->Samples(), clip->Channels(), clip->SampleRate());
        EXPECT_LE(std::fabs(l.dcOffset), 0.002f) << row.name;
        EXPECT_LE(l.peak, SoundBank::EffectPeak + 1e-4f) << row.name;
        EXPECT_LE(l.loudness, target + 0.5f) << row.name;
        EXPECT_GE(l.loudness, row.quietestDb) << row.name;
        // The ends sit at zero: no click where the sound starts or stops.
        EXPECT_LE(std::fabs(clip->Samples().front()), 0.01f) << row.name;
        EXPECT_LE(std::fabs(clip->Samples().back()), 0.01f) << row.name;
    }
}

TEST(ShippedSounds, TunesLastTwoMinutesAndVaryFromPassToPass) {
    const auto names = SoundBank::TuneNames();
    ASSERT_EQ(names.size(), 4u);
    for (const auto& name : names) {
        const double seconds = SoundBank::TuneSeconds(name);
        EXPECT_GE(seconds, SoundBank::MinTuneSeconds) << name;
        const auto clip = SoundBank::MakeTune(name, 22050);
        ASSERT_NE(clip, nullptr) << name;
        EXPECT_NEAR(clip->Length(), seconds, 0.01) << name << ": the silent stand-in times like the tune";
        EXPECT_FALSE(clip->Samples16().empty()) << name << ": tunes are kept as 16-bit";
        const auto s = clip->FloatSamples();
        const auto l = engine::MeasureLevels(s, 1, 22050);
        EXPECT_LE(std::fabs(l.dcOffset), 0.002f) << name;
        EXPECT_LE(l.peak, SoundBank::TunePeak + 1e-4f) << name;
        // Passes one after another (the intro, the tune, its variation ...) are each arranged differently.
        const auto pass = static_cast<std::size_t>(std::lround(SoundBank::TunePassSeconds(name) * 22050.0));
        ASSERT_GE(s.size(), 4 * pass) << name;
        for (std::size_t p = 0; p + 1 < 4; ++p) {
            double difference = 0.0;
            double energy = 0.0;
            for (std::size_t i = 0; i < pass; ++i) {
                const auto a = static_cast<double>(s[p * pass + i]);
                const auto b = static_cast<double>(s[(p + 1) * pass + i]);
                difference += (a - b) * (a - b);
                energy += a * a;
            }
            EXPECT_GT(difference, 0.1 * energy) << name << ": passes " << p << " and " << p + 1 << " sound alike";
        }
    }
}

}  // namespace
