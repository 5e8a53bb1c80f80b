/*
 * Builds clips from raw samples and from files, and checks that refused input gives a null pointer
 * and one logged error instead of an exception. The file tests run twice, with SDL's dummy device
 * open and with no device, since loading has to work either way. Each run writes its input into a
 * scratch folder that is deleted afterwards.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>

#include "AudioTestSupport.h"
#include "engine/audio/AudioChannel.h"

using namespace engine;

TEST(AudioClip, FromSamplesChecksItsArguments) {
    audiotest::LogCapture log;
    struct Case {
        std::size_t samples;
        int channels;
        int rate;
        bool ok;
    };
    // Zero samples still make a clip, while 3 samples cannot be shared evenly between 2 channels.
    const Case cases[] = {
        {44100, 1, 44100, true}, {44100, 2, 22050, true}, {0, 1, 44100, true},
        {3, 2, 44100, false},    {10, 0, 44100, false},   {10, 3, 44100, false},
        {10, 1, 0, false},       {10, 1, 500000, false},
    };
    for (const auto& c : cases) {
        auto clip = AudioClip::FromSamples(std::vector<float>(c.samples, 0.0f), c.channels, c.rate);
        EXPECT_EQ(clip != nullptr, c.ok) << c.samples << " samples, " << c.channels << " ch, " << c.rate << " Hz";
    }
    // One error for each of the five refused rows; adding a refused row changes this count.
    EXPECT_EQ(log.Count(LogLevel::Error), 5);
    auto stereo = AudioClip::FromSamples(std::vector<float>(44100, 0.0f), 2, 22050, "pad");
    // 44100 samples over 2 channels are 22050 frames, which last 1 s at 22050 Hz.
    EXPECT_DOUBLE_EQ(stereo->Length(), 1.0);
    EXPECT_EQ(stereo->Name(), "pad");
}

class AudioClipFile : public ::testing::TestWithParam<bool> {
protected:
    void SetUp() override {
        AudioDevice::Close();
        // SDL chooses its driver when audio starts, so this has to come before Open.
        setenv("SDL_AUDIODRIVER", "dummy", 1);
        if (GetParam() && !AudioDevice::Open()) GTEST_SKIP() << "no dummy audio driver";
        dir = audiotest::TempDir("clips");
    }
    void TearDown() override {
        AudioDevice::Close();
        std::filesystem::remove_all(dir);
    }
    std::filesystem::path dir;
};

TEST_P(AudioClipFile, LoadsAWavWithItsLength) {
    // 11025 mono samples at 22050 Hz last 0.5 s.
    audiotest::WriteWav(dir / "beep.wav", std::vector<std::int16_t>(11025, 1000), 22050);
    auto clip = AudioClip::FromFile(dir / "beep.wav");
    ASSERT_NE(clip, nullptr);
    EXPECT_NEAR(clip->Length(), 0.5, 1e-6);
    EXPECT_EQ(clip->Name(), "beep.wav");
    AudioChannel channel;
    channel.SetClip(clip);
    channel.Play();
    EXPECT_TRUE(channel.IsPlaying());
}

TEST_P(AudioClipFile, MissingOrBrokenFilesGiveNoClipAndSayWhy) {
    audiotest::LogCapture log;
    EXPECT_EQ(AudioClip::FromFile(dir / "nothing.wav"), nullptr);
    {
        // The unnamed stream closes at the end of this statement, so the text is on disk before it
        // is loaded.
        std::ofstream(dir / "broken.wav") << "RIFF not really";
    }
    EXPECT_EQ(AudioClip::FromFile(dir / "broken.wav"), nullptr);
    EXPECT_EQ(AudioClip::FromFile(dir), nullptr);  // a folder
    EXPECT_EQ(log.Count(LogLevel::Error), 3);
}

INSTANTIATE_TEST_SUITE_P(WithAndWithoutDevice, AudioClipFile, ::testing::Bool(),
                         [](const ::testing::TestParamInfo<bool>& p) { return p.param ? "Device" : "Silent"; });
