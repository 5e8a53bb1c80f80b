// The mix's limiter: whatever adds up is kept inside the ceiling, without a
// clipped sample; what is already inside passes untouched (only delayed).
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <limits>
#include <numbers>
#include <vector>

#include "engine/audio/Limiter.h"

using engine::Limiter;
using engine::LimiterSettings;

namespace {

// Drives Limiter directly with made-up stereo signals, no device needed. Stereo builds a signal
// from a function of frame and channel, and ProcessInBlocks overwrites it in place with the
// limited result. One test looks only at the output's peak; the other keeps its input and compares
// it with the output shifted by Latency.
constexpr int kRate = 44100;

// Interleaved stereo of a function of (frame, channel).
std::vector<float> Stereo(std::size_t frames, const std::function<float(std::size_t, int)>& f) {
    std::vector<float> out(frames * 2);
    for (std::size_t i = 0; i < frames; ++i) {
        out[i * 2] = f(i, 0);
        out[i * 2 + 1] = f(i, 1);
    }
    return out;
}

float Sine(std::size_t i, float hz) {
    return std::sin(2.0f * std::numbers::pi_v<float> * hz * static_cast<float>(i) / static_cast<float>(kRate));
}

// In uneven blocks, as the mixer's callback hands them over.
void ProcessInBlocks(Limiter& limiter, std::vector<float>& samples) {
    // Counted in floats, and even, so a block never splits a stereo frame: 2048, 14, 1026 and 2,
    // then from the start again.
    const std::size_t blocks[] = {1024 * 2, 7 * 2, 513 * 2, 2};
    std::size_t at = 0;
    for (std::size_t b = 0; at < samples.size(); ++b) {
        const std::size_t n = std::min(blocks[b % 4], samples.size() - at);
        limiter.Process(std::span<float>(samples.data() + at, n));
        at += n;
    }
}

TEST(Limiter, LoudSumsNeverLeaveTheCeiling) {
    struct Case {
        const char* what;
        std::function<float(std::size_t, int)> signal;
    };
    const Case cases[] = {
        {"four voices at 0.8", [](std::size_t i, int c) {
             return 0.8f * (Sine(i, 110.0f) + Sine(i, 220.0f + 3.0f * static_cast<float>(c)) + Sine(i, 440.0f) + Sine(i, 97.0f));
         }},
        {"a crash over music", [](std::size_t i, int) {
             const float music = 0.4f * Sine(i, 330.0f);
             const bool crash = i > 10000 && i < 20000;
             // The sign flips every 40 frames, a square wave that brings the sum up to 1.3.
             return music + (crash ? 0.9f * (((i / 40) % 2 == 0) ? 1.0f : -1.0f) : 0.0f);
         }},
        {"single-sample spikes", [](std::size_t i, int c) { return i % 977 == static_cast<std::size_t>(c) ? 12.0f : 0.1f; }},
        {"a step to far past full scale", [](std::size_t i, int) { return i < 5000 ? 0.2f : 6.0f; }},
        {"full-scale DC", [](std::size_t, int) { return -1.0f; }},
        {"not a number and infinity", [](std::size_t i, int c) {
             // Every fifth frame is NaN on both sides; between them the left is infinite and the
             // right 2.0.
             if (i % 5 == 0) return std::numeric_limits<float>::quiet_NaN();
             return c == 0 ? std::numeric_limits<float>::infinity() : 2.0f;
         }},
    };
    for (const Case& c : cases) {
        Limiter limiter;
        std::vector<float> samples = Stereo(kRate, c.signal);
        ProcessInBlocks(limiter, samples);
        float peak = 0.0f;
        for (float v : samples) {
            // Must come before the max: std::max(peak, NaN) keeps peak, so a NaN would go
            // unnoticed.
            ASSERT_TRUE(std::isfinite(v)) << c.what;
            peak = std::max(peak, std::fabs(v));
        }
        EXPECT_LE(peak, LimiterSettings{}.ceiling) << c.what;
        EXPECT_LT(limiter.LowestGain(), 1.0f) << c.what;
    }
}

TEST(Limiter, QuietMaterialPassesUnchangedAndGainComesBackAfterAPeak) {
    Limiter limiter;
    // The burst lies between frames 11025 and 22050 and peaks near 1.5, three times the quiet
    // level.
    const std::size_t burstEnd = kRate / 2;
    const std::size_t frames = kRate * 2;
    // Quiet, a loud burst, then quiet again long after the release.
    std::vector<float> input = Stereo(frames, [&](std::size_t i, int c) {
        const float quiet = 0.5f * Sine(i, 440.0f + 100.0f * static_cast<float>(c));
        return i > kRate / 4 && i < burstEnd ? 3.0f * quiet : quiet;
    });
    std::vector<float> output = input;
    ProcessInBlocks(limiter, output);
    const auto delay = static_cast<std::size_t>(limiter.Latency());
    auto same = [&](std::size_t from, std::size_t to) {
        for (std::size_t i = from; i < to; ++i) {
            for (std::size_t c = 0; c < 2; ++c) {
                // Compared exactly, so even a gain slightly below 1 counts as a change.
                if (output[(i + delay) * 2 + c] != input[i * 2 + c]) return false;
            }
        }
        return true;
    };
    // Stops short of the burst because the gain may start to fall up to a look-ahead before the
    // peak.
    EXPECT_TRUE(same(0, kRate / 4 - delay - 1)) << "before the burst";
    // A tenth more than the release time, so the gain is fully back at 1.
    const std::size_t released = burstEnd + static_cast<std::size_t>(LimiterSettings{}.releaseSeconds * kRate * 1.1f);
    // Ends delay frames early, since i + delay must stay inside the output.
    EXPECT_TRUE(same(released, frames - delay)) << "after the release";
    EXPECT_FALSE(same(burstEnd - 1000, burstEnd)) << "the burst itself is turned down";
}

}  // namespace
