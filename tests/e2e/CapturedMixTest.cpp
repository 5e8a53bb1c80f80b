// What a player hears in a race that ends in a crash: the game runs in real
// time on SDL's dummy driver with its mix captured, and not one sample of the
// music, the countdown, the points, the crash and the game-over sound clips.
#include <gtest/gtest.h>

#include <filesystem>

#include "engine/audio/AudioClip.h"
#include "engine/audio/Limiter.h"
#include "engine/audio/Loudness.h"
#include "tests/support/Process.h"

namespace {

using testsupport::GamePath;
using testsupport::RunProgram;

TEST(CapturedMix, ARaceWithACrashHasNoClippedSample) {
    const std::string dir = testsupport::MakeTempDir("laneloop-mix");
    const std::string mix = dir + "/mix.wav";
    // Nobody touches the screen: Star's cars meet within about 20 s.
    const auto r = RunProgram(GamePath(),
                              {"--headless", "--size", "180x320", "--data-dir", dir, "--track", "star", "--seed", "1",
                               "--no-tutorial", "--frames", "1800"},
                              {"LANELOOP_CAPTURE_MIX=" + mix, "LANELOOP_CACHE_DIR=" + dir + "/cache"}, 120);
    ASSERT_EQ(r.exitCode, 0) << r.output;
    ASSERT_NE(r.output.find("race: track=star over=yes"), std::string::npos) << "the race must end in a crash\n" << r.output;

    const auto clip = engine::AudioClip::FromFile(mix);
    ASSERT_NE(clip, nullptr);
    EXPECT_GT(clip->Length(), 25.0) << "captured in real time";
    const auto levels = engine::MeasureLevels(clip->Samples(), clip->Channels(), clip->SampleRate());
    EXPECT_EQ(levels.clipped, 0);
    EXPECT_LE(levels.peak, engine::LimiterSettings{}.ceiling + 1e-6f);
    EXPECT_GT(levels.loudness, -40.0f) << "music and effects were heard";
    std::filesystem::remove_all(dir);
}

}  // namespace
