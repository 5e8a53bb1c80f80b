// Without a device every call works and sounds are timed by the clock, so the
// game's music logic (advance when a clip ends) behaves the same headless.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <limits>
#include <string>

#include "AudioTestSupport.h"
#include "engine/audio/AudioChannel.h"
#include "engine/audio/MixerLibrary.h"

using namespace engine;
using audiotest::FakeClock;
using audiotest::ToneClip;

namespace {

// Checks AudioChannel and AudioDevice with no device open, when sounds last as long as a clock
// says. The fixture closes the device and installs a FakeClock, so tests move time by adding to
// clock.now and then ask the channel, without sleeping. The AudioNoDevice tests leave the clock
// alone and look at how opening fails or is declined. The AudioVolume tests only store volumes and
// read them back.
class SilentAudio : public ::testing::Test {
protected:
    void SetUp() override {
        AudioDevice::Close();
        clock.Install();
    }
    // The installed clock points into this fixture, so it has to be taken out before the fixture
    // is destroyed.
    void TearDown() override { AudioDevice::SetClock({}); }
    FakeClock clock;
};

}  // namespace

TEST(AudioNoDevice, OpeningWithoutADriverRunsSilentAndEveryCallWorks) {
    AudioDevice::Close();
    const char* old = std::getenv("SDL_AUDIODRIVER");
    // Copied, because the pointer from getenv may no longer be good after setenv.
    const std::string saved = old != nullptr ? old : "";
    setenv("SDL_AUDIODRIVER", "no-such-driver", 1);
    audiotest::LogCapture log;

    EXPECT_FALSE(AudioDevice::Open());
    EXPECT_FALSE(AudioDevice::IsOpen());
    EXPECT_EQ(AudioDevice::DriverName(), "");

    auto clip = ToneClip(0.5);
    ASSERT_NE(clip, nullptr);
    {
        // The inner scope lets the channel be destroyed after the Close below, so its destructor
        // is tried without a device too.
        AudioChannel channel;
        channel.SetClip(clip);
        channel.SetVolume(0.5f);
        channel.Play();
        EXPECT_TRUE(channel.IsPlaying());
        channel.Pause();
        channel.UnPause();
        channel.PlayOneShot(clip, 0.3f);
        EXPECT_EQ(channel.OneShotsPlaying(), 1);
        channel.Stop();
        EXPECT_FALSE(channel.IsPlaying());
        AudioDevice::Close();  // closing what never opened
    }
    EXPECT_EQ(log.Count(LogLevel::Error), 0);

    // A variable that was not set before is removed again, so later tests find the environment as
    // it was.
    if (old != nullptr) setenv("SDL_AUDIODRIVER", saved.c_str(), 1); else unsetenv("SDL_AUDIODRIVER");
}

TEST(AudioNoDevice, SilentByRequestDoesNotTouchTheDriver) {
    AudioDevice::Close();
    // The capture path must be empty here: asking for a capture opens the device even when silent
    // is set.
    EXPECT_FALSE(AudioDevice::Open(AudioDeviceSettings{.silent = true, .captureMix = {}}));
    EXPECT_FALSE(AudioDevice::IsOpen());
}

TEST_F(SilentAudio, WithoutTheMixerLibraryTheGameRunsSilentAndSaysWhy) {
    const char* old = std::getenv("SDL_AUDIODRIVER");
    const std::string saved = old != nullptr ? old : "";
    setenv("SDL_AUDIODRIVER", "dummy", 1);  // a device would open, were the mixer there
    audiotest::LogCapture log;
    // Static, so the pointer given to OpenWith stays good after the test has returned.
    static const MixerLibrary missing("liblaneloop-no-mixer.so.0");

    EXPECT_FALSE(AudioDevice::OpenWith(&missing));
    EXPECT_FALSE(AudioDevice::IsOpen());
    // An assert, since the lines below call back(), which needs at least one entry.
    ASSERT_EQ(log.Count(LogLevel::Warning), 1);
    EXPECT_NE(log.lines.back().second.find("liblaneloop-no-mixer.so.0"), std::string::npos) << log.lines.back().second;
    EXPECT_NE(log.lines.back().second.find("silent"), std::string::npos) << log.lines.back().second;

    // Sounds still run on the clock.
    AudioChannel channel;
    channel.SetClip(ToneClip(1.0));
    channel.Play();
    EXPECT_TRUE(channel.IsPlaying());
    clock.now += 1.1;
    EXPECT_FALSE(channel.IsPlaying());
    AudioDevice::Close();
    EXPECT_EQ(log.Count(LogLevel::Error), 0);
    if (old != nullptr) setenv("SDL_AUDIODRIVER", saved.c_str(), 1); else unsetenv("SDL_AUDIODRIVER");
}

TEST_F(SilentAudio, ClipPlaysForItsLengthThenStops) {
    AudioChannel channel;
    channel.SetClip(ToneClip(2.0));
    EXPECT_FALSE(channel.IsPlaying());
    channel.Play();
    clock.now += 1.9;
    EXPECT_TRUE(channel.IsPlaying());
    clock.now += 0.2;
    EXPECT_FALSE(channel.IsPlaying());
    // IsPlaying is false for a paused clip as well; only IsPaused tells an ended clip from a held
    // one.
    EXPECT_FALSE(channel.IsPaused());
}

TEST_F(SilentAudio, PauseHoldsThePositionAndUnPauseGoesOn) {
    AudioChannel channel;
    channel.SetClip(ToneClip(2.0));
    channel.Play();
    clock.now += 1.5;
    channel.Pause();
    EXPECT_FALSE(channel.IsPlaying());
    EXPECT_TRUE(channel.IsPaused());
    clock.now += 100.0;  // time paused does not count
    EXPECT_TRUE(channel.IsPaused());
    channel.UnPause();
    EXPECT_TRUE(channel.IsPlaying());
    // 1.5 s before the pause and 0.4 after make 1.9 of 2.0; the next 0.2 goes past the end.
    clock.now += 0.4;
    EXPECT_TRUE(channel.IsPlaying());
    clock.now += 0.2;
    EXPECT_FALSE(channel.IsPlaying());
}

TEST_F(SilentAudio, PlayRestartsFromTheBeginning) {
    AudioChannel channel;
    channel.SetClip(ToneClip(1.0));
    channel.Play();
    clock.now += 0.8;
    channel.Pause();
    channel.Play();
    EXPECT_TRUE(channel.IsPlaying());
    // Had Play gone on from the held place, 0.8 + 0.9 = 1.7 s would be past the end of this 1 s
    // clip.
    clock.now += 0.9;
    EXPECT_TRUE(channel.IsPlaying());
}

TEST_F(SilentAudio, LoopingClipNeverEndsUntilStopped) {
    AudioChannel channel;
    channel.SetClip(ToneClip(0.5));
    channel.SetLoop(true);
    channel.Play();
    // Enough for 120 rounds of the half-second clip.
    clock.now += 60.0;
    EXPECT_TRUE(channel.IsPlaying());
    channel.Stop();
    EXPECT_FALSE(channel.IsPlaying());
}

TEST_F(SilentAudio, CallsWithoutAClipDoNothing) {
    audiotest::LogCapture log;
    AudioChannel channel;
    channel.Play();
    channel.Pause();
    channel.UnPause();
    channel.Stop();
    channel.PlayOneShot(nullptr);
    EXPECT_FALSE(channel.IsPlaying());
    EXPECT_EQ(channel.OneShotsPlaying(), 0);
    EXPECT_EQ(log.Count(LogLevel::Warning), 2);  // Play and PlayOneShot say why nothing sounds
}

TEST_F(SilentAudio, OneShotsOverlapAndEndOnTheirOwn) {
    AudioChannel channel;
    auto shortClip = ToneClip(0.3);
    auto longClip = ToneClip(1.0);
    channel.PlayOneShot(longClip);
    clock.now += 0.1;
    channel.PlayOneShot(shortClip);
    channel.PlayOneShot(shortClip);
    EXPECT_EQ(channel.OneShotsPlaying(), 3);
    EXPECT_FALSE(channel.IsPlaying());  // one-shots are not the channel's clip
    // Now at 0.45 s: the short clips, started at 0.1, ended at 0.4, and the long one runs until
    // 1.0.
    clock.now += 0.35;
    EXPECT_EQ(channel.OneShotsPlaying(), 1);
    // 1.05 s, just past the long clip's end.
    clock.now += 0.6;
    EXPECT_EQ(channel.OneShotsPlaying(), 0);
}

TEST_F(SilentAudio, OneShotsDoNotDisturbTheClipAndStopEndsBoth) {
    AudioChannel channel;
    channel.SetClip(ToneClip(5.0));
    channel.Play();
    channel.PlayOneShot(ToneClip(2.0));
    EXPECT_TRUE(channel.IsPlaying());
    EXPECT_EQ(channel.OneShotsPlaying(), 1);
    channel.Pause();
    // Five times the one-shot's length, so it can only survive if the pause stops its time too.
    clock.now += 10.0;
    channel.UnPause();
    EXPECT_EQ(channel.OneShotsPlaying(), 1);  // paused with the channel
    channel.Stop();
    EXPECT_FALSE(channel.IsPlaying());
    EXPECT_EQ(channel.OneShotsPlaying(), 0);
}

TEST_F(SilentAudio, ChangingTheClipStopsTheOldOne) {
    AudioChannel channel;
    channel.SetClip(ToneClip(5.0));
    channel.Play();
    channel.SetClip(ToneClip(5.0));
    // SetClip only stops and swaps; the new clip waits for Play.
    EXPECT_FALSE(channel.IsPlaying());
    channel.Play();
    EXPECT_TRUE(channel.IsPlaying());
}

TEST_F(SilentAudio, ClipOutlivesItsLastOwnerWhileAChannelPlaysIt) {
    AudioChannel channel;
    {
        auto clip = ToneClip(1.0);
        channel.SetClip(clip);
        channel.PlayOneShot(clip);
    }
    // The caller's pointer is gone by now, so the channel must share ownership of the clip it was
    // given.
    channel.Play();
    EXPECT_TRUE(channel.IsPlaying());
    EXPECT_EQ(channel.OneShotsPlaying(), 1);
}

// Infinities go to the nearest end and NaN to 0, which a plain clamp would let through, as every
// comparison with NaN is false. Reading back exactly matters for 0.0125: that is 1.6 of the
// mixer's 128 steps and would be lost in rounding.
TEST(AudioVolume, IsClampedToZeroToOneAndReadsBackExactly) {
    struct Case {
        float in;
        float out;
    };
    const Case cases[] = {
        {0.0f, 0.0f},   {0.25f, 0.25f}, {0.0125f, 0.0125f}, {1.0f, 1.0f}, {1.5f, 1.0f}, {-0.5f, 0.0f},
        {std::numeric_limits<float>::infinity(), 1.0f}, {-std::numeric_limits<float>::infinity(), 0.0f},
        {std::numeric_limits<float>::quiet_NaN(), 0.0f},
    };
    for (const auto& c : cases) {
        AudioChannel channel;
        channel.SetVolume(c.in);
        EXPECT_EQ(channel.Volume(), c.out) << "volume " << c.in;
    }
}

TEST(AudioVolume, SmallFadeStepsAccumulate) {
    // A fade adds frame time / duration each frame: the stored volume must not
    // be rounded to the mixer's 128 steps, or the fade would never get anywhere.
    AudioChannel channel;
    channel.SetVolume(0.0f);
    // 48 steps of 1/60 make 0.8. Each is about 2.13 mixer steps; rounded to 2 every time, the sum
    // would stop at 96 / 128 = 0.75.
    for (int i = 0; i < 48; ++i) channel.SetVolume(channel.Volume() + 1.0f / 60.0f);
    EXPECT_NEAR(channel.Volume(), 0.8f, 1e-4f);
}
