// The streamed music voice, fed block by block as the audio thread would
// (no device needed), and once through the real mixer on the dummy driver.
#include <gtest/gtest.h>

#include <SDL_mixer.h>

#include <chrono>
#include <cmath>
#include <thread>
#include <vector>

#include "AudioTestSupport.h"
#include "engine/audio/AudioChannel.h"
#include "engine/audio/MixBus.h"
#include "engine/audio/MusicStream.h"
#include "engine/audio/Pcm16.h"

using namespace engine;

namespace {

// Checks the music voice mostly without a device: Left plays the audio thread's part and calls
// Fill block by block, and the result is compared with the floats the clip was made from. Tune16
// rounds those floats to 16 bits, hence the kHalfStep tolerance. Start returns a token, and later
// calls act on a tune only while its token is the current one. The last test takes the longer way,
// through AudioChannel, the mixer and a captured WAV.
constexpr int kRate = 8000;
constexpr float kHalfStep = 0.5f / pcm16::Scale + 1e-7f;  // 16-bit rounding

// A sine of amplitude 0.5 around from, about 17 frames to a period, so a block read from the wrong
// place gives visibly wrong samples.
std::vector<float> Ramp(std::size_t frames, float from) {
    std::vector<float> s(frames);
    for (std::size_t i = 0; i < frames; ++i) s[i] = from + 0.5f * std::sin(static_cast<float>(i) * 0.37f);
    return s;
}

std::shared_ptr<const AudioClip> Tune16(const std::vector<float>& samples, int channels = 1) {
    return AudioClip::FromSamples16(pcm16::FromFloats(samples), channels, kRate, "tune");
}

// Fills in blocks of the given size; returns stereo frames' left samples.
std::vector<float> Left(MusicStream& music, std::size_t frames, std::size_t block) {
    std::vector<float> out;
    std::vector<float> buffer(block * 2);
    // Fill always runs for a whole block, so the stream can move on further than the frames
    // returned: 6000 frames in blocks of 333 take 19 calls, and the last 327 frames are dropped.
    while (out.size() < frames) {
        music.Fill(buffer.data(), block);
        for (std::size_t f = 0; f < block && out.size() < frames; ++f) {
            EXPECT_EQ(buffer[f * 2], buffer[f * 2 + 1]) << "mono is spread to both sides";
            out.push_back(buffer[f * 2]);
        }
    }
    return out;
}

}  // namespace

TEST(MusicStream, PlaysTheClipsSamplesWithinSixteenBitRounding) {
    const auto original = Ramp(5000, 0.1f);
    MusicStream music(2);
    const auto token = music.Start(Tune16(original), false, 1.0f);
    // 5000 = 15 * 333 + 5, so the clip ends five frames into the sixteenth block and the rest of
    // that block must be silence.
    const auto heard = Left(music, 6000, 333);  // blocks that do not divide the clip
    for (std::size_t i = 0; i < original.size(); ++i) ASSERT_NEAR(heard[i], original[i], kHalfStep) << i;
    for (std::size_t i = original.size(); i < heard.size(); ++i) ASSERT_EQ(heard[i], 0.0f) << "silence after the end, at " << i;
    EXPECT_FALSE(music.Sounding(token));
}

TEST(MusicStream, EndsOrWrapsInsideABlock) {
    struct Case {
        bool loop;
        std::size_t block;
    };
    // With blocks of 256 the 700 frames end inside the third block; a block of 1000 is longer than
    // the clip, so it must wrap, or fall silent, at frame 700.
    for (const Case c : {Case{true, 256}, Case{true, 1000}, Case{false, 256}, Case{false, 1000}}) {
        const auto original = Ramp(700, 0.0f);
        MusicStream music(2);
        const auto token = music.Start(Tune16(original), c.loop, 1.0f);
        const auto heard = Left(music, 2000, c.block);
        for (std::size_t i = 0; i < heard.size(); ++i) {
            // A looping tune repeats from its start: frame 1500 is heard as sample 1500 % 700 =
            // 100.
            const float expected = c.loop || i < original.size() ? original[i % original.size()] : 0.0f;
            ASSERT_NEAR(heard[i], expected, kHalfStep) << "loop " << c.loop << " block " << c.block << " frame " << i;
        }
        EXPECT_EQ(music.Sounding(token), c.loop);
    }
}

TEST(MusicStream, ASwitchOfTuneMidWayStartsTheNewOneAtTheNextBlock) {
    const auto a = Ramp(4000, 0.2f);
    const auto b = Ramp(4000, -0.2f);
    MusicStream music(2);
    const auto first = music.Start(Tune16(a), true, 1.0f);
    const auto heardA = Left(music, 300, 300);
    const auto second = music.Start(Tune16(b), true, 1.0f);
    // The old token is dead as soon as Start returns, before any block is filled.
    EXPECT_FALSE(music.Sounding(first));
    EXPECT_TRUE(music.Sounding(second));
    music.Stop(first);  // an old voice's stop leaves the new tune alone
    // If the old token still counted, this would fade out the new tune.
    music.SetVolume(first, 0.0f);
    const auto heardB = Left(music, 500, 500);
    for (std::size_t i = 0; i < heardA.size(); ++i) ASSERT_NEAR(heardA[i], a[i], kHalfStep);
    for (std::size_t i = 0; i < heardB.size(); ++i) ASSERT_NEAR(heardB[i], b[i], kHalfStep) << "from B's start, at " << i;
    music.Stop(second);
    EXPECT_FALSE(music.Sounding(second));
    EXPECT_EQ(Left(music, 100, 100), std::vector<float>(100, 0.0f));
}

TEST(MusicStream, PauseHoldsThePlaceAndVolumeEasesAcrossABlock) {
    // A constant signal makes the output the volume itself, halved.
    const std::vector<float> flat(4000, 0.5f);
    MusicStream music(2);
    const auto token = music.Start(Tune16(flat), false, 1.0f);
    Left(music, 100, 100);
    music.SetPaused(token, true);
    EXPECT_EQ(Left(music, 100, 100), std::vector<float>(100, 0.0f));
    EXPECT_TRUE(music.Sounding(token)) << "paused is still to be heard";
    music.SetPaused(token, false);
    // The change is spread over the next block: 100 frames falling from about 0.5 to 0, with no
    // jump that would click.
    music.SetVolume(token, 0.0f);
    const auto fading = Left(music, 100, 100);
    for (std::size_t i = 1; i < fading.size(); ++i) ASSERT_LT(fading[i], fading[i - 1]) << "no step at " << i;
    EXPECT_NEAR(fading.front(), 0.5f, 0.01f);
    EXPECT_NEAR(fading.back(), 0.0f, 1e-6f);
    EXPECT_EQ(Left(music, 100, 100), std::vector<float>(100, 0.0f));
}

TEST(MusicStream, TakesOnlySixteenBitClipsAtTheDevicesRate) {
    MusicStream music(2);
    EXPECT_TRUE(music.Accepts(*Tune16(Ramp(10, 0.0f)), kRate));
    EXPECT_TRUE(music.Accepts(*Tune16(Ramp(10, 0.0f), 2), kRate));
    EXPECT_FALSE(music.Accepts(*Tune16(Ramp(10, 0.0f)), 44100)) << "another rate goes through the converting chunk";
    EXPECT_FALSE(music.Accepts(*AudioClip::FromSamples(Ramp(10, 0.0f), 1, kRate), kRate)) << "floats are effects";
}

// Through the real mixer: the channel streams the tune (no mixer channel, no
// float copy), and the captured mix is the tune after the headroom.
TEST(MusicStream, AChannelsTuneStreamsThroughTheRealMixer) {
    AudioDevice::Close();
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    const auto dir = audiotest::TempDir("laneloop-stream");
    AudioDeviceSettings settings;
    settings.captureMix = dir / "mix.wav";
    if (!AudioDevice::Open(settings)) GTEST_SKIP() << "SDL has no dummy audio driver here";
    // The tune is made at the rate the device really got; at another rate the stream would not
    // accept it and it would go to a mixer channel.
    const int rate = AudioDevice::Frequency();
    std::vector<float> original(static_cast<std::size_t>(rate / 2));
    for (std::size_t i = 0; i < original.size(); ++i) original[i] = 0.6f * std::sin(static_cast<float>(i) * 0.05f);
    {
        AudioChannel channel;
        channel.SetClip(AudioClip::FromSamples16(pcm16::FromFloats(original), 1, rate, "tune"));
        channel.Play();
        EXPECT_TRUE(channel.IsPlaying());
        int mixerChannels = 0;
        for (int i = 0; i < Mix_AllocateChannels(-1); ++i) mixerChannels += Mix_Playing(i);
        EXPECT_EQ(mixerChannels, 0) << "the tune is streamed, not copied to a mixer channel";
        // A limit for a tune of half a second, so one that never ends fails the test instead of
        // hanging it.
        const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(5);
        while (channel.IsPlaying() && std::chrono::steady_clock::now() < until) std::this_thread::sleep_for(std::chrono::milliseconds(10));
        EXPECT_FALSE(channel.IsPlaying()) << "the end of the tune is seen";
        // The limiter holds the mix back a little; the extra time lets the tune's last frames
        // reach the capture.
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
    }
    // Closing ends the capture, so the file is read only after it.
    AudioDevice::Close();
    const auto mix = AudioClip::FromFile(dir / "mix.wav");
    ASSERT_NE(mix, nullptr);
    const auto& s = mix->Samples();
    // Counts floats, not frames: the mix is interleaved stereo.
    std::size_t start = 0;
    while (start < s.size() && s[start] == 0.0f) ++start;
    ASSERT_GE(s.size(), start + original.size() * 2);
    // The limiter's look-ahead delays the mix; the first sample of the sine is 0.
    --start;
    // Steps back to the silent first frame of the tune. If the first sound is at index 1000, the
    // left of frame 500, then 999 - 1 = 998 is the left of frame 499, where the sine is 0.
    start -= start % 2;
    for (std::size_t i = 0; i < original.size(); ++i) {
        // Only the left side is compared. There is no term for the limiter's gain: a tune this
        // quiet has to pass it unchanged.
        ASSERT_NEAR(s[start + 2 * i], original[i] * MixBus::Headroom, kHalfStep) << i;
    }
    std::filesystem::remove_all(dir);
}
