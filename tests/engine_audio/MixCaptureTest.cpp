// The real mixer's last stage (SDL's dummy driver, in real time): voices that
// add up far past full scale come out of the limiter inside its ceiling, and
// the captured mix is a float WAV of what was played.
#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <filesystem>
#include <thread>
#include <vector>

#include "AudioTestSupport.h"
#include "engine/audio/AudioChannel.h"
#include "engine/audio/Limiter.h"
#include "engine/audio/Loudness.h"

using namespace engine;

namespace {

// A full-scale square: the loudest a clip can be.
std::shared_ptr<AudioClip> LoudSquare(double seconds, float hz, int rate = 44100) {
    std::vector<float> s(static_cast<std::size_t>(seconds * rate));
    for (std::size_t i = 0; i < s.size(); ++i) s[i] = std::fmod(static_cast<float>(i) * hz / static_cast<float>(rate), 1.0f) < 0.5f ? 1.0f : -1.0f;
    return AudioClip::FromSamples(std::move(s), 1, rate, "square");
}

TEST(MixCapture, SixFullScaleVoicesAreCapturedInsideTheCeiling) {
    AudioDevice::Close();
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    const auto dir = audiotest::TempDir("laneloop-mix");
    const auto file = dir / "mix.wav";
    audiotest::LogCapture log;
    // Asked silent, but a capture still opens the device.
    AudioDeviceSettings settings;
    settings.silent = true;
    settings.captureMix = file;
    if (!AudioDevice::Open(settings)) GTEST_SKIP() << "SDL has no dummy audio driver here";
    EXPECT_TRUE(AudioDevice::Capturing());
    {
        AudioChannel channel;
        for (float hz : {110.0f, 165.0f, 220.0f, 330.0f, 440.0f, 97.0f}) channel.PlayOneShot(LoudSquare(0.5, hz));
        std::this_thread::sleep_for(std::chrono::milliseconds(700));
    }
    AudioDevice::Close();
    EXPECT_FALSE(AudioDevice::Capturing());

    const auto mix = AudioClip::FromFile(file);
    ASSERT_NE(mix, nullptr);
    EXPECT_GT(mix->Length(), 0.3);
    const auto levels = MeasureLevels(mix->Samples(), mix->Channels(), mix->SampleRate());
    EXPECT_EQ(levels.clipped, 0);
    EXPECT_LE(levels.peak, LimiterSettings{}.ceiling + 1e-6f);
    EXPECT_GT(levels.peak, 0.5f) << "the voices were heard";
    bool reported = false;
    for (const auto& [level, text] : log.lines) reported = reported || text.find("mix captured to") != std::string::npos;
    EXPECT_TRUE(reported);
    std::filesystem::remove_all(dir);
}

TEST(MixCapture, AFileThatCannotBeCreatedIsLoggedAndTheDeviceStillPlays) {
    AudioDevice::Close();
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    audiotest::LogCapture log;
    AudioDeviceSettings settings;
    settings.captureMix = "/nonexistent-folder/mix.wav";
    if (!AudioDevice::Open(settings)) GTEST_SKIP() << "SDL has no dummy audio driver here";
    EXPECT_FALSE(AudioDevice::Capturing());
    EXPECT_EQ(log.Count(LogLevel::Error), 1);
    AudioDevice::Close();
}

}  // namespace
