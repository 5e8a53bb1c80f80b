/*
 * Renders short sounds into sample buffers and judges them by what can be measured: pitch by
 * counting upward zero crossings, loudness by the peak, and length by the number of samples. The
 * oscillator tests use a tone with full volume and a flat envelope, so nothing but the waveform
 * shapes the result. Later tests cover the envelope, buffer operations, note names and melody
 * text, and finally the step from buffer to playable clip. No audio device is opened.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/audio/Synth.h"

using namespace engine;

namespace {

int ZeroCrossingsUp(const std::vector<float>& s) {
    int n = 0;
    // Counts one per cycle for a wave that rises through zero once a period. A sample of exactly 0
    // counts as the arrival, and the next pair then starts at 0, so the crossing is not counted
    // twice.
    for (std::size_t i = 1; i < s.size(); ++i) n += (s[i - 1] < 0.0f && s[i] >= 0.0f) ? 1 : 0;
    return n;
}

Synth::Tone Plain(Synth::Waveform wave, float frequency, float seconds) {
    Synth::Tone t;
    t.wave = wave;
    t.frequency = frequency;
    t.duration = seconds;
    t.volume = 1.0f;
    // With no attack and no release the level is full from the first sample and the length equals
    // the duration, hence exactly 44100 samples for 1 s.
    t.envelope = {.attack = 0.0f, .decay = 0.0f, .sustain = 1.0f, .release = 0.0f};
    return t;
}

}  // namespace

TEST(Synth, OscillatorsHaveTheirPitchAndRange) {
    for (auto wave : {Synth::Waveform::Sine, Synth::Waveform::Square, Synth::Waveform::Triangle, Synth::Waveform::Saw}) {
        const auto b = Synth::Render(Plain(wave, 441.0f, 1.0f), 44100);
        EXPECT_EQ(b.Samples().size(), 44100u);
        // A wave that starts at zero has no negative sample before its first rise, so the count
        // can fall one short of the frequency.
        EXPECT_NEAR(ZeroCrossingsUp(b.Samples()), 441, 2) << static_cast<int>(wave);
        EXPECT_LE(b.Peak(), 1.0f + 1e-5f);
        EXPECT_GT(b.Peak(), 0.95f);
    }
}

TEST(Synth, SweepEndsAtItsTargetPitch) {
    auto tone = Plain(Synth::Waveform::Sine, 200.0f, 1.0f);
    tone.endFrequency = 800.0f;
    const auto b = Synth::Render(tone, 44100);
    // 4410 samples are a tenth of a second, so a count times 10 is the average pitch of the slice
    // in Hz. It moves in steps of 10 and the pitch changes within the slice, so the tolerances are
    // wide.
    const std::vector<float> first(b.Samples().begin(), b.Samples().begin() + 4410);
    const std::vector<float> last(b.Samples().end() - 4410, b.Samples().end());
    EXPECT_NEAR(ZeroCrossingsUp(first) * 10, 215, 20);  // just above 200 Hz
    EXPECT_NEAR(ZeroCrossingsUp(last) * 10, 760, 40);   // just below 800 Hz
}

TEST(Synth, NoiseIsRepeatableAndSeeded) {
    auto tone = Plain(Synth::Waveform::Noise, 0.0f, 0.1f);
    const auto a = Synth::Render(tone);
    const auto b = Synth::Render(tone);
    // Nothing but the seed differs, so a change in the samples comes from it.
    tone.seed = 99;
    const auto c = Synth::Render(tone);
    EXPECT_EQ(a.Samples(), b.Samples());
    EXPECT_NE(a.Samples(), c.Samples());
    EXPECT_GT(a.Peak(), 0.5f);
}

TEST(Synth, EnvelopeShape) {
    const Synth::Envelope e{.attack = 0.1f, .decay = 0.1f, .sustain = 0.5f, .release = 0.2f};
    struct Case {
        float t;
        float held;
        float level;
    };
    // At 0.15 s the decay from 1 to 0.5 is half done, giving 0.75. Released at 1 s, 1.1 s is
    // halfway through the 0.2 s release, giving 0.25. Times before the start or after the release
    // read 0.
    const Case cases[] = {
        {0.0f, 1.0f, 0.0f},  {0.05f, 1.0f, 0.5f}, {0.1f, 1.0f, 1.0f},  {0.15f, 1.0f, 0.75f},
        {0.5f, 1.0f, 0.5f},  {1.1f, 1.0f, 0.25f}, {1.2f, 1.0f, 0.0f},  {5.0f, 1.0f, 0.0f},
        {0.05f, 0.05f, 0.5f}, {0.15f, 0.05f, 0.25f},  // released during the attack: from where it got to
        {-1.0f, 1.0f, 0.0f},
    };
    for (const auto& c : cases) EXPECT_NEAR(e.At(c.t, c.held), c.level, 1e-5f) << "t " << c.t << " held " << c.held;
}

TEST(Synth, RenderedToneLastsHeldPlusReleaseAndEndsSilent) {
    Synth::Tone t;
    t.duration = 0.2f;
    t.envelope.release = 0.1f;
    const auto b = Synth::Render(t, 10000);
    EXPECT_NEAR(b.Length(), 0.3f, 1e-3f);
    EXPECT_NEAR(b.Samples().back(), 0.0f, 0.01f);
    EXPECT_EQ(b.Samples().front(), 0.0f);  // attack starts at silence: no click
}

TEST(Synth, BuffersMixAtAnOffsetAndNormalize) {
    SampleBuffer a(100, 10);
    SampleBuffer b(100, 10);
    for (auto& v : b.Samples()) v = 0.5f;
    // 0.05 s at 100 Hz is 5 frames and b adds 10, making 15; the gain of 2 turns 0.5 into 1.
    a.Mix(b, 0.05f, 2.0f);  // 5 frames in, grows to 15
    ASSERT_EQ(a.Samples().size(), 15u);
    EXPECT_EQ(a.Samples()[4], 0.0f);
    EXPECT_EQ(a.Samples()[5], 1.0f);
    a.Mix(b, 0.0f);
    // 1.0 + 0.5: mixing does not clip, so a sum may pass 1 until Normalize brings it down.
    EXPECT_EQ(a.Samples()[5], 1.5f);
    a.Normalize(0.9f);
    EXPECT_FLOAT_EQ(a.Peak(), 0.9f);
    SampleBuffer silent(100, 10);
    // A silent buffer has a peak of 0, which cannot be scaled up; it has to stay silent instead of
    // turning into NaN.
    silent.Normalize();
    EXPECT_EQ(silent.Peak(), 0.0f);
    SampleBuffer other(200, 10);
    a.Mix(other, 0.0f);  // different rates are refused
    EXPECT_EQ(a.Samples().size(), 15u);
}

TEST(Synth, LowPassTamesHighFrequencies) {
    auto high = Synth::Render(Plain(Synth::Waveform::Sine, 8000.0f, 0.5f));
    auto low = Synth::Render(Plain(Synth::Waveform::Sine, 100.0f, 0.5f));
    // The cutoff is a sixteenth of the high tone's pitch and five times the low one's, so one must
    // nearly vanish and the other pass.
    high.LowPass(500.0f);
    low.LowPass(500.0f);
    EXPECT_LT(high.Peak(), 0.15f);
    EXPECT_GT(low.Peak(), 0.9f);
}

TEST(Synth, FadeOutEndsAtZero) {
    SampleBuffer b(100, 100);
    for (auto& v : b.Samples()) v = 1.0f;
    // The fade covers the last 0.5 s, samples 50 to 99: sample 49 is untouched, 75 is about
    // halfway down, and the last is exactly 0.
    b.FadeOut(0.5f);
    EXPECT_EQ(b.Samples()[49], 1.0f);
    EXPECT_NEAR(b.Samples()[75], 0.5f, 0.03f);
    EXPECT_EQ(b.Samples()[99], 0.0f);
}

TEST(Synth, NoteNames) {
    struct Case {
        const char* name;
        int midi;
    };
    // C-1 and G9 are the ends of the range 0..127; G#9 would be 128 and gives -1 like unreadable
    // text. The minus in C-1 belongs to the octave.
    const Case cases[] = {{"A4", 69}, {"C4", 60}, {"C#4", 61}, {"Db4", 61}, {"B3", 59}, {"C-1", 0}, {"G9", 127},
                          {"G#9", -1}, {"H4", -1}, {"C", -1}, {"C4x", -1}, {"", -1}, {"#4", -1}};
    for (const auto& c : cases) EXPECT_EQ(Synth::Note(c.name), c.midi) << c.name;
    EXPECT_FLOAT_EQ(Synth::NoteFrequency(69), 440.0f);
    EXPECT_NEAR(Synth::NoteFrequency(60), 261.63f, 0.01f);
    EXPECT_FLOAT_EQ(Synth::NoteFrequency(81), 880.0f);
}

TEST(Synth, MelodyFromTextLastsItsBeats) {
    // G4 has no length and counts as 1 beat, a dash is a rest, and the double space adds no step:
    // 1 + 0.5 + 1 + 2 = 4.5 beats.
    const auto steps = Synth::ParseSteps("C4:1 E4:0.5  G4 -:2");
    ASSERT_EQ(steps.size(), 4u);
    EXPECT_EQ(steps[1].note, 64);
    EXPECT_FLOAT_EQ(steps[1].beats, 0.5f);
    EXPECT_EQ(steps[3].note, -1);
    Synth::Tone lead;
    lead.envelope.release = 0.05f;
    const auto b = Synth::RenderMelody(steps, 120.0f, lead, 8000);
    EXPECT_NEAR(b.Length(), 4.5f * 0.5f, 0.01f);  // 4.5 beats at 120 bpm, ending on a rest
    // The rest is silent once the last note's release has rung out.
    EXPECT_EQ(b.Samples().back(), 0.0f);
    for (const char* bad : {"C4:x", "Q4", "C4:0", "C4:-1"}) EXPECT_TRUE(Synth::ParseSteps(bad).empty()) << bad;
}

TEST(Synth, ChordAndClip) {
    const int notes[] = {60, 64, 67};
    Synth::Tone pad;
    pad.volume = 0.9f;
    const auto chord = Synth::RenderChord(notes, pad, 22050);
    // Three voices at 0.9 could add up to 2.7, so the chord as a whole has to be held to the
    // tone's volume.
    EXPECT_LE(chord.Peak(), 0.9f);
    auto clip = chord.ToClip("chord");
    ASSERT_NE(clip, nullptr);
    EXPECT_EQ(clip->Channels(), 1);
    EXPECT_EQ(clip->SampleRate(), 22050);
    EXPECT_NEAR(clip->Length(), chord.Length(), 1e-4);
}
