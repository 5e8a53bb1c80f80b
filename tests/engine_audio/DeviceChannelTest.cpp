// The same calls on a real mixer (SDL's dummy driver: a device that plays in
// real time and is never heard).
#include <gtest/gtest.h>

#include <SDL_mixer.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <thread>
#include <vector>

#include "AudioTestSupport.h"
#include "engine/audio/AudioChannel.h"

using namespace engine;
using audiotest::ToneClip;

namespace {

// Runs AudioChannel against an open SDL_mixer device and checks it from two sides: through the
// channel's own answers and through direct Mix_ queries on the same mixer. SetUp opens a fresh
// dummy device for each test and TearDown closes it, so mixer state does not carry over. Time is
// real here: tests that need a sound to end poll with WaitFor, while the others use clips long
// enough to still be sounding when they are checked.
class DeviceAudio : public ::testing::Test {
protected:
    void SetUp() override {
        // Open keeps a device that is already open, so without this the driver chosen on the next
        // line would not be used.
        AudioDevice::Close();
        setenv("SDL_AUDIODRIVER", "dummy", 1);
        if (!AudioDevice::Open()) GTEST_SKIP() << "SDL has no dummy audio driver here";
    }
    void TearDown() override { AudioDevice::Close(); }

    // Volumes (0..128) of the mixer channels sounding now, sorted.
    static std::vector<int> SoundingVolumes() {
        std::vector<int> v;
        // An argument of -1 only asks for the pool's size; it is asked on every call because the
        // pool can grow.
        const int n = Mix_AllocateChannels(-1);
        for (int i = 0; i < n; ++i) {
            // A volume of -1 reads without setting. Mix_Playing ignores pausing, so a paused
            // channel would be listed too.
            if (Mix_Playing(i) != 0) v.push_back(Mix_Volume(i, -1));
        }
        // Which mixer channel a voice lands on is not fixed, so tests compare the volumes as a
        // sorted set.
        std::sort(v.begin(), v.end());
        return v;
    }

    // Checks pred every 10 ms until it holds or the time is up, so a test takes only as long as
    // the sound does.
    template <typename Pred>
    static bool WaitFor(Pred pred, double seconds = 5.0) {
        const auto until = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
        while (std::chrono::steady_clock::now() < until) {
            if (pred()) return true;
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
        // One last look, for a condition that came true during the final sleep.
        return pred();
    }
};

}  // namespace

TEST_F(DeviceAudio, OpensTheDummyDevice) {
    EXPECT_TRUE(AudioDevice::IsOpen());
    EXPECT_EQ(AudioDevice::DriverName(), "dummy");
    EXPECT_GT(AudioDevice::Frequency(), 0);
    EXPECT_TRUE(AudioDevice::Open());  // again: keeps the device
}

TEST_F(DeviceAudio, ClipEndsOnTheMixer) {
    AudioChannel channel;
    channel.SetClip(ToneClip(0.15));
    channel.Play();
    EXPECT_TRUE(channel.IsPlaying());
    EXPECT_TRUE(WaitFor([&] { return !channel.IsPlaying(); }));
}

TEST_F(DeviceAudio, PauseAndUnPauseTheMixerChannel) {
    AudioChannel channel;
    channel.SetClip(ToneClip(0.2));
    channel.Play();
    channel.Pause();
    EXPECT_TRUE(channel.IsPaused());
    EXPECT_FALSE(channel.IsPlaying());
    std::this_thread::sleep_for(std::chrono::milliseconds(400));  // longer than the clip
    EXPECT_TRUE(channel.IsPaused());
    channel.UnPause();
    EXPECT_TRUE(channel.IsPlaying());
    EXPECT_TRUE(WaitFor([&] { return !channel.IsPlaying(); }));
}

TEST_F(DeviceAudio, VolumeReachesTheMixerForClipAndOneShots) {
    AudioChannel channel;
    channel.SetClip(ToneClip(5.0));
    channel.SetVolume(0.5f);
    channel.Play();
    channel.PlayOneShot(ToneClip(5.0), 0.5f);
    // The clip gives 0.5 * 128 = 64; the one-shot multiplies its own scale with the channel's
    // volume: 0.5 * 0.5 * 128 = 32.
    EXPECT_EQ(SoundingVolumes(), (std::vector<int>{32, 64}));
    channel.SetVolume(1.0f);  // one-shots follow the channel's volume
    EXPECT_EQ(SoundingVolumes(), (std::vector<int>{64, 128}));
    channel.SetVolume(3.0f);
    // The one-shot shows the clamp to 1: with 3.0 kept, 0.5 * 3 * 128 = 192 would be cut to the
    // mixer's 128 instead of staying at 64.
    EXPECT_EQ(SoundingVolumes(), (std::vector<int>{64, 128}));
    channel.Stop();
    EXPECT_TRUE(SoundingVolumes().empty());
}

TEST_F(DeviceAudio, OneShotsOverlapOnSeparateMixerChannels) {
    AudioChannel effects;
    auto clip = ToneClip(5.0);
    for (int i = 0; i < 3; ++i) effects.PlayOneShot(clip, 1.0f);
    EXPECT_EQ(effects.OneShotsPlaying(), 3);
    EXPECT_EQ(Mix_Playing(-1), 3);
    effects.Stop();
    EXPECT_EQ(effects.OneShotsPlaying(), 0);
    EXPECT_EQ(Mix_Playing(-1), 0);
}

TEST_F(DeviceAudio, ManyOneShotsGrowThePoolInsteadOfCuttingSounds) {
    AudioChannel effects;
    auto clip = ToneClip(5.0);
    // SDL_mixer starts with 8 channels by default, so the pool has to be enlarged while earlier
    // shots are still sounding.
    for (int i = 0; i < 40; ++i) effects.PlayOneShot(clip, 0.1f);
    EXPECT_EQ(effects.OneShotsPlaying(), 40);
    EXPECT_EQ(Mix_Playing(-1), 40);
}

TEST_F(DeviceAudio, ChannelsDoNotStopEachOther) {
    // A finished voice's mixer channel can be reused by another channel: the
    // first must not act on (or report) the newcomer's sound.
    AudioChannel first;
    AudioChannel second;
    first.SetClip(ToneClip(0.05));
    first.Play();
    // The rest means something only once the first voice is over and its mixer channel is free for
    // reuse.
    ASSERT_TRUE(WaitFor([&] { return !first.IsPlaying(); }));
    second.SetClip(ToneClip(5.0));
    second.Play();
    second.PlayOneShot(ToneClip(5.0));
    EXPECT_FALSE(first.IsPlaying());
    first.Stop();
    // Were this to reach a reused mixer channel, one of the 128s expected below would read 0.
    first.SetVolume(0.0f);
    EXPECT_TRUE(second.IsPlaying());
    EXPECT_EQ(second.OneShotsPlaying(), 1);
    EXPECT_EQ(SoundingVolumes(), (std::vector<int>{128, 128}));
}

TEST_F(DeviceAudio, ClipMadeWhileSilentPlaysOnceTheDeviceOpens) {
    AudioDevice::Close();
    // No output format is known at this point, so the clip must still be convertible when it is
    // played later.
    auto clip = ToneClip(5.0);
    ASSERT_TRUE(AudioDevice::Open());
    AudioChannel channel;
    channel.SetClip(clip);
    channel.Play();
    EXPECT_EQ(Mix_Playing(-1), 1);
}

TEST_F(DeviceAudio, ClosingTheDeviceEndsSoundsAndLeavesChannelsUsable) {
    AudioChannel channel;
    channel.SetClip(ToneClip(5.0));
    channel.Play();
    channel.PlayOneShot(ToneClip(5.0));
    AudioDevice::Close();
    EXPECT_FALSE(channel.IsPlaying());
    EXPECT_EQ(channel.OneShotsPlaying(), 0);
    // The voices' mixer channels went with the device; these calls must cope with voices that no
    // longer exist.
    channel.SetVolume(0.3f);
    channel.Pause();
    channel.UnPause();
    channel.Stop();
    ASSERT_TRUE(AudioDevice::Open());
    // The channel still holds its clip, so no new SetClip is needed after reopening.
    channel.Play();
    EXPECT_TRUE(channel.IsPlaying());
}

TEST_F(DeviceAudio, ChannelDestroyedMidSoundStopsIt) {
    {
        AudioChannel channel;
        channel.SetClip(ToneClip(5.0));
        channel.Play();
        channel.PlayOneShot(ToneClip(5.0));
        EXPECT_EQ(Mix_Playing(-1), 2);
    }
    EXPECT_EQ(Mix_Playing(-1), 0);
}

// The mixer's copy of a clip at the device's rate is the clip in the device's
// float format: mono spread over both channels, stereo as it is. (Another rate
// goes through SDL's resampler, which drops the last few milliseconds.)
TEST_F(DeviceAudio, TheMixersCopyHoldsTheClipsSamples) {
    int rate = 0;
    Uint16 format = 0;
    int channels = 0;
    // Reads what the device was really opened with; the expected sizes below follow from it. The
    // samples are read as floats, hence the assert on the format.
    Mix_QuerySpec(&rate, &format, &channels);
    ASSERT_EQ(format, AUDIO_F32SYS);
    struct Case {
        int clipChannels;
        int clipRate;
    };
    for (const Case c : {Case{1, rate}, Case{2, rate}}) {
        std::vector<float> samples(static_cast<std::size_t>(c.clipRate / 10 * c.clipChannels));
        for (std::size_t i = 0; i < samples.size(); ++i) samples[i] = 0.5f * std::sin(0.05f * static_cast<float>(i));
        const auto clip = AudioClip::FromSamples(samples, c.clipChannels, c.clipRate);
        const Mix_Chunk* chunk = clip->Chunk();
        ASSERT_NE(chunk, nullptr);
        const auto* out = reinterpret_cast<const float*>(chunk->abuf);
        // alen counts bytes: at 44100 Hz in stereo, 35280 / 4 / 2 = 4410 frames, a tenth of a
        // second.
        const std::size_t frames = chunk->alen / sizeof(float) / static_cast<std::size_t>(channels);
        EXPECT_EQ(frames, static_cast<std::size_t>(rate / 10)) << c.clipChannels << " ch";
        for (std::size_t f = 0; f < frames; ++f) {
            for (int ch = 0; ch < channels; ++ch) {
                // The min sends both outputs of a mono clip to its one channel; in a stereo clip,
                // frame 3 on the right is sample 3 * 2 + 1 = 7.
                const float want = samples[f * static_cast<std::size_t>(c.clipChannels) + static_cast<std::size_t>(std::min(ch, c.clipChannels - 1))];
                ASSERT_FLOAT_EQ(out[f * static_cast<std::size_t>(channels) + static_cast<std::size_t>(ch)], want) << "frame " << f;
            }
        }
    }
}

TEST_F(DeviceAudio, ADroppedMixerCopyIsMadeAgainWhenTheClipPlaysNext) {
    const auto clip = ToneClip(5.0);
    AudioChannel channel;
    channel.SetClip(clip);
    channel.Play();
    const Mix_Chunk* first = clip->Chunk();
    ASSERT_NE(first, nullptr);
    // Moves the channel to another clip first, so nothing is playing from the copy when it is
    // dropped.
    channel.SetClip(ToneClip(1.0));
    clip->DropChunk();
    clip->DropChunk();  // twice is fine
    channel.SetClip(clip);
    channel.Play();
    EXPECT_TRUE(channel.IsPlaying());
    EXPECT_NE(clip->Chunk(), nullptr);
    EXPECT_EQ(Mix_Playing(-1), 1);
}
