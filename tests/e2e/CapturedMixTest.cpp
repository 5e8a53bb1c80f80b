// What a player hears in a race that ends in a crash: the game runs in real
// time on SDL's dummy driver with its mix captured, from the main menu (where
// the music starts) into Ribbon, untouched until its cars meet. Not one sample
// of the music, the countdown, the points, the crash and the game-over sound clips.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <iostream>

#include "engine/audio/AudioClip.h"
#include "engine/audio/Limiter.h"
#include "engine/audio/Loudness.h"
#include "tests/support/Process.h"
#include "tests/support/SaveSeed.h"

namespace {

using testsupport::GamePath;
using testsupport::RunProgram;

TEST(CapturedMix, ARaceWithMusicAndACrashHasNoClippedSample) {
    const std::string dir = testsupport::MakeTempDir("laneloop-mix");
    const std::string data = dir + "/data";
    const std::string mix = dir + "/mix.wav";
    std::filesystem::create_directories(data);
    ASSERT_EQ(testsupport::SeedPrivacyAnswered(data), "");
    std::ofstream(dir + "/steps.txt") << "wait-scene MainMenu 30\n"
                                         "wait ribbon/playButton\n"
                                         "tap ribbon/playButton\n"
                                         "wait-scene Game\n"
                                         "wait LosePopup/restartButton 120\n"
                                         "wait-time 2.5\n";  // the game-over sound and the coins
    const auto r = RunProgram(GamePath(),
                              {"--headless", "--size", "270x480", "--data-dir", data, "--seed", "1", "--no-tutorial",
                               "--script", dir + "/steps.txt"},
                              {"LANELOOP_CAPTURE_MIX=" + mix, "LANELOOP_CACHE_DIR=" + dir + "/cache"}, 180);
    ASSERT_EQ(r.exitCode, 0) << r.output;

    const auto clip = engine::AudioClip::FromFile(mix);
    ASSERT_NE(clip, nullptr);
    const auto& s = clip->Samples();
    const auto levels = engine::MeasureLevels(s, clip->Channels(), clip->SampleRate());
    std::cout << "captured " << clip->Length() << " s: peak " << levels.peak << ", loudest 400 ms " << levels.loudness
              << " dB, " << levels.clipped << " clipped samples\n";
    EXPECT_EQ(levels.clipped, 0);
    EXPECT_LE(levels.peak, engine::LimiterSettings{}.ceiling + 1e-6f);
    // The music goes on under everything: no second after the first three is silent.
    const auto second = static_cast<std::size_t>(clip->SampleRate() * clip->Channels());
    ASSERT_GT(s.size(), 20 * second) << "captured in real time";
    for (std::size_t at = 3 * second; at + second <= s.size(); at += second) {
        float peak = 0.0f;
        for (std::size_t i = at; i < at + second; ++i) peak = std::max(peak, std::fabs(s[i]));
        EXPECT_GT(peak, 0.01f) << "silence at " << at / second << " s";
    }
    std::filesystem::remove_all(dir);
}

}  // namespace
