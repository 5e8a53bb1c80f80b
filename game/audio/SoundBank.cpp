/*
 * Synthesises the game's sound effects and music from tone settings and note tables. An effect
 * mixes a few rendered tones into one buffer and leaves through Finish, which evens out its
 * loudness. A tune goes from its TuneSpec to RenderTune, which asks ArrangementOf how to play each
 * eight-bar pass and mixes pads, bass, arpeggio, drums and lead into one long buffer at computed
 * times; MakeTune then levels it by its peak. Tunes are looked up by name, and Fingerprint hashes
 * a tune's ingredients without rendering it.
 */
#include "game/audio/SoundBank.h"

#include <array>
#include <cmath>
#include <functional>
#include <map>
#include <string>

#include "engine/audio/AudioClip.h"
#include "engine/audio/Loudness.h"
#include "engine/audio/Synth.h"

namespace game {
namespace {

using engine::SampleBuffer;
using engine::Synth;
using W = Synth::Waveform;

// Fills in what every sound here sets; duty, end frequency, vibrato and seed keep the defaults of
// Synth::Tone unless the caller changes them afterwards.
Synth::Tone MakeTone(W wave, float freq, float duration, float volume, Synth::Envelope env) {
    Synth::Tone t;
    t.wave = wave;
    t.frequency = freq;
    t.duration = duration;
    t.volume = volume;
    t.envelope = env;
    return t;
}

// Every effect leaves here centred and at the same loudness, so none jumps
// out of the mix whatever its waveform or length.
Clip Finish(SampleBuffer b, const char* name) {
    // The offset goes first, because a constant shift would distort the levels measured next and
    // so the gain taken from them.
    b.RemoveDC();
    const auto levels = engine::MeasureLevels(b.Samples(), 1, b.SampleRate());
    b.Gain(engine::GainToLoudness(levels, SoundBank::EffectLoudness, SoundBank::EffectPeak));
    return b.ToClip(name);
}

// ---- effects -----------------------------------------------------------------

Clip Touch(int rate) {
    auto t = MakeTone(W::Triangle, 1250.0f, 0.018f, 0.6f, {0.001f, 0.015f, 0.2f, 0.03f});
    t.endFrequency = 900.0f;
    return Finish(Synth::Render(t, rate), "touch");
}

Clip Money(int rate) {
    // Two bright notes and a sparkle: the sound of coins.
    SampleBuffer b(rate);
    auto bell = MakeTone(W::Square, Synth::NoteFrequency(88), 0.06f, 0.5f, {0.002f, 0.05f, 0.4f, 0.12f});
    bell.duty = 0.25f;
    b.Mix(Synth::Render(bell, rate), 0.0f);
    // The first note is already rendered into b, so the same tone can be changed and used again.
    // Going from 88 to 93 is a step of five semitones, and the second note enters at 0.07 s, just
    // after the 0.06 s of the first.
    bell.frequency = Synth::NoteFrequency(93);
    bell.duration = 0.16f;
    b.Mix(Synth::Render(bell, rate), 0.07f);
    auto sparkle = MakeTone(W::Sine, Synth::NoteFrequency(100), 0.12f, 0.25f, {0.002f, 0.08f, 0.2f, 0.1f});
    sparkle.vibratoHz = 28.0f;
    sparkle.vibratoSemitones = 0.6f;
    b.Mix(Synth::Render(sparkle, rate), 0.09f);
    b.LowPass(9000.0f);
    return Finish(std::move(b), "money");
}

Clip Brake(int rate) {
    // Tyres: a short filtered hiss with a squeal that drops.
    SampleBuffer b(rate);
    auto hiss = MakeTone(W::Noise, 1.0f, 0.22f, 0.35f, {0.01f, 0.1f, 0.5f, 0.12f});
    auto noise = Synth::Render(hiss, rate);
    // Filtered in its own buffer before mixing, so the low-pass dulls the hiss and leaves the
    // squeal untouched.
    noise.LowPass(2200.0f);
    b.Mix(noise, 0.0f);
    auto squeal = MakeTone(W::Triangle, 1900.0f, 0.2f, 0.22f, {0.01f, 0.05f, 0.6f, 0.1f});
    squeal.endFrequency = 1500.0f;
    squeal.vibratoHz = 17.0f;
    squeal.vibratoSemitones = 0.3f;
    b.Mix(Synth::Render(squeal, rate), 0.0f);
    return Finish(std::move(b), "brake");
}

// Three layers: a sine boom falling from 140 to 38 Hz, a burst of noise cut at 3500 Hz, and a
// square clang entering 0.01 s later. Only the noise is filtered, so the clang keeps its hard
// edge.
Clip Crash(int rate) {
    SampleBuffer b(rate);
    auto boom = MakeTone(W::Sine, 140.0f, 0.25f, 0.9f, {0.001f, 0.2f, 0.3f, 0.25f});
    boom.endFrequency = 38.0f;
    b.Mix(Synth::Render(boom, rate), 0.0f);
    auto smash = MakeTone(W::Noise, 1.0f, 0.35f, 0.8f, {0.001f, 0.12f, 0.35f, 0.3f});
    smash.seed = 7;
    auto noise = Synth::Render(smash, rate);
    noise.LowPass(3500.0f);
    b.Mix(noise, 0.0f);
    auto clang = MakeTone(W::Square, 310.0f, 0.08f, 0.25f, {0.001f, 0.06f, 0.2f, 0.15f});
    clang.endFrequency = 180.0f;
    b.Mix(Synth::Render(clang, rate), 0.01f);
    return Finish(std::move(b), "crash");
}

Clip Point(int rate) {
    SampleBuffer b(rate);
    auto blip = MakeTone(W::Square, Synth::NoteFrequency(79), 0.045f, 0.4f, {0.001f, 0.03f, 0.5f, 0.05f});
    blip.duty = 0.3f;
    b.Mix(Synth::Render(blip, rate), 0.0f);
    // Seven semitones above the first blip, 79 to 86, starting 0.05 s in. The low-pass comes after
    // both are mixed and so rounds them alike.
    blip.frequency = Synth::NoteFrequency(86);
    blip.duration = 0.07f;
    b.Mix(Synth::Render(blip, rate), 0.05f);
    b.LowPass(7000.0f);
    return Finish(std::move(b), "point");
}

Clip CountdownBeep(int rate) {
    auto t = MakeTone(W::Square, Synth::NoteFrequency(69), 0.16f, 0.5f, {0.003f, 0.05f, 0.6f, 0.08f});
    t.duty = 0.4f;
    auto b = Synth::Render(t, rate);
    b.LowPass(5000.0f);
    return Finish(std::move(b), "countdown");
}

Clip Go(int rate) {
    SampleBuffer b(rate);
    // An A major chord whose root, 81, lies an octave above the 69 of CountdownBeep, so the start
    // signal resolves the beeps before it.
    const std::array<int, 3> chord = {81, 85, 88};
    auto t = MakeTone(W::Square, 440.0f, 0.45f, 0.5f, {0.003f, 0.1f, 0.7f, 0.25f});
    t.duty = 0.35f;
    b.Mix(Synth::RenderChord(chord, t, rate), 0.0f);
    b.LowPass(6000.0f);
    return Finish(std::move(b), "go");
}

Clip GameOver(int rate) {
    // A falling phrase that ends low: the race is over, but gently.
    const auto steps = Synth::ParseSteps("G4:0.5 E4:0.5 C4:0.5 G3:1.5");
    auto t = MakeTone(W::Triangle, 440.0f, 0.2f, 0.6f, {0.005f, 0.08f, 0.7f, 0.3f});
    auto b = Synth::RenderMelody(steps, 150.0f, t, rate);
    auto bass = MakeTone(W::Sine, Synth::NoteFrequency(36), 1.1f, 0.5f, {0.01f, 0.3f, 0.5f, 0.4f});
    // At 150 beats a minute a beat lasts 0.4 s, so the three half-beat notes take 0.6 s and the
    // bass lands together with the long last note. A change of tempo or steps has to move this
    // time too.
    b.Mix(Synth::Render(bass, rate), 0.6f);
    return Finish(std::move(b), "gameover");
}

// ---- music -------------------------------------------------------------------

// A tune is a chord progression (one chord per bar), an eight-bar lead line and
// a groove. It plays as a string of eight-bar passes, each arranged a little
// differently, long enough that a race does not hear it come round again.
struct TuneSpec {
    const char* name;
    float bpm;
    std::vector<std::array<int, 3>> chords;  // MIDI notes; the first is the root
    const char* lead;                        // steps for eight bars
    W leadWave;
    float leadDuty;
    bool halfTimeDrums;
};

// Never destroyed: tunes may still be rendering on their threads while the process exits.
const std::vector<TuneSpec>& Tunes() {
    // Each row of a lead adds up to four beats, one bar, and the eight rows make one pass; a lead
    // of another length would drift against the chords or run into the next pass. Fewer than eight
    // chords are repeated: a list of four goes round twice in a pass.
    static const auto* tunes = new std::vector<TuneSpec>{
        {"Lane Runner", 132.0f,
         {{60, 64, 67}, {57, 60, 64}, {65, 69, 72}, {67, 71, 74}, {60, 64, 67}, {57, 60, 64}, {62, 65, 69}, {67, 71, 74}},
         "E5:1 G5:0.5 E5:0.5 C5:1 D5:1 "
         "E5:1.5 C5:0.5 A4:2 "
         "F5:1 A5:0.5 F5:0.5 C5:1 F5:1 "
         "G5:1.5 F5:0.5 D5:2 "
         "E5:0.5 F5:0.5 G5:1 C6:1 G5:1 "
         "A5:1 G5:0.5 E5:0.5 C5:2 "
         "D5:1 F5:1 A5:1 G5:0.5 F5:0.5 "
         "G5:2 B4:1 D5:1",
         W::Square, 0.25f, false},
        {"Sunset Loop", 112.0f,
         {{57, 60, 64}, {53, 57, 60}, {48, 52, 55}, {55, 59, 62}},
         "A4:1 C5:1 E5:1.5 D5:0.5 "
         "C5:1 A4:1 F4:2 "
         "G4:1 C5:1 E5:1 G5:1 "
         "F5:1.5 E5:0.5 D5:2 "
         "E5:1 C5:0.5 A4:0.5 E5:1 F5:1 "
         "E5:1 C5:1 A4:2 "
         "C5:1 E5:1 G5:1.5 E5:0.5 "
         "D5:3 -:1",
         W::Triangle, 0.5f, true},
        {"Crossing Lights", 140.0f,
         {{62, 65, 69}, {58, 62, 65}, {60, 64, 67}, {57, 61, 64}},
         "D5:0.5 F5:0.5 A5:0.5 F5:0.5 D5:0.5 F5:0.5 A5:1 "
         "Bb5:1 A5:0.5 F5:0.5 D5:2 "
         "C5:0.5 E5:0.5 G5:0.5 E5:0.5 C5:0.5 E5:0.5 G5:1 "
         "A5:1.5 G5:0.5 E5:1 C#5:1 "
         "D5:1 A5:1 F5:1 D5:1 "
         "Bb4:1 D5:1 F5:1 Bb5:1 "
         "C5:1 G5:1 E5:1 C5:1 "
         "A4:1 C#5:1 E5:2",
         W::Square, 0.5f, false},
        {"Night Drive", 100.0f,
         {{52, 55, 59}, {48, 52, 55}, {50, 54, 57}, {47, 50, 54}},
         "B4:2 G4:1 E4:1 "
         "E5:2 D5:1 C5:1 "
         "D5:1.5 A4:0.5 F#4:2 "
         "B4:1 D5:1 F#5:2 "
         "G5:1.5 F#5:0.5 E5:2 "
         "C5:1 E5:1 G5:2 "
         "F#5:1 E5:1 D5:1 A4:1 "
         "B4:4",
         W::Triangle, 0.5f, true},
    };
    return *tunes;
}

constexpr int kPassBars = 8;

// Eight bars of four beats: at 100 beats a minute that is 32 * 0.6 = 19.2 s.
double PassSeconds(const TuneSpec& spec) { return kPassBars * 4.0 * 60.0 / static_cast<double>(spec.bpm); }

// Whole passes, and at least MinTuneSeconds of them.
int Passes(const TuneSpec& spec) {
    // The small addition guards against a quotient that rounding has left just under a whole
    // number. It also turns an exact one into a further pass: 6.0 gives 7.
    return static_cast<int>(std::ceil(SoundBank::MinTuneSeconds / PassSeconds(spec) + 1e-6));
}

// How one pass is played.
struct Arrangement {
    // The defaults are the tune in full; ArrangementOf only changes what differs from that.
    bool kickAndSnare = true;
    bool hats = true;
    bool bass = true;
    int arp = 0;          // 0 up, 1 down, 2 up and down, -1 none
    float leadGain = 0.8f;  // 0: no lead
    int leadOctave = 0;
    int transpose = 0;    // semitones, everything
};

// Intro, the tune, a variation, a breakdown, the tune lifted a tone, ... and
// the last pass as the tune itself, so every loop of the playlist ends alike.
Arrangement ArrangementOf(int pass, int passes) {
    Arrangement a;
    if (pass == 0) {
        a.kickAndSnare = false;
        a.leadGain = 0.0f;
        return a;
    }
    // Tested after the intro, so a tune of a single pass would be played as an intro, without its
    // lead.
    if (pass == passes - 1) return a;
    // Passes 1 to 5 run through the five cases and pass 6 begins again at the plain tune. With
    // seven passes that means intro, tune, variation, breakdown, two lifted passes, and the tune
    // once more to finish.
    switch ((pass - 1) % 5) {
        case 0: break;
        case 1: a.arp = 1; a.leadOctave = -1; a.leadGain = 0.7f; break;
        // The breakdown keeps only the pads, the hats and a quieter lead.
        case 2: a.kickAndSnare = false; a.bass = false; a.arp = -1; a.leadGain = 0.65f; break;
        case 3: a.arp = 2; a.transpose = 2; break;
        case 4: a.arp = 2; a.transpose = 2; a.leadOctave = -1; a.hats = false; break;
    }
    return a;
}

// Renders each distinct note of an instrument once: a tune repeats the same few
// notes thousands of times.
class NoteCache {
public:
    NoteCache(Synth::Tone tone, int rate) : tone_(tone), rate_(rate) {}
    // The reference stays good while further notes are added, because a std::map does not move its
    // elements on insertion.
    const SampleBuffer& At(int note) {
        auto it = notes_.find(note);
        if (it == notes_.end()) {
            Synth::Tone t = tone_;
            t.frequency = Synth::NoteFrequency(note);
            it = notes_.emplace(note, Synth::Render(t, rate_)).first;
        }
        return it->second;
    }

private:
    Synth::Tone tone_;
    int rate_;
    std::map<int, SampleBuffer> notes_;
};

SampleBuffer RenderTune(const TuneSpec& spec, int rate) {
    const float beat = 60.0f / spec.bpm;
    const float bar = beat * 4.0f;
    const int passes = Passes(spec);
    // Its whole length at once: growing two minutes of samples note by note would copy them again and again.
    const auto frames = static_cast<std::size_t>(std::lround(PassSeconds(spec) * passes * rate));
    SampleBuffer out(rate);
    // One spare second beyond the tune's length gives room for notes that ring past the end, so
    // mixing them need not reallocate the buffer; the surplus is cut off at the end.
    out.Samples().reserve(frames + static_cast<std::size_t>(rate));

    // Pads: the chord held over each bar, soft and low.
    auto pad = MakeTone(W::Saw, 220.0f, bar * 0.95f, 0.25f, {0.08f, 0.3f, 0.6f, 0.25f});
    // Keyed by chord and transposition, since both decide the notes. Transposition is 0 or 2, so a
    // tune of four chords renders and filters at most eight pads however many passes it has.
    std::map<std::pair<std::size_t, int>, SampleBuffer> pads;
    // Bass: roots on the eighths, an octave jump on the offbeats.
    NoteCache bass(MakeTone(W::Triangle, 110.0f, beat * 0.4f, 0.6f, {0.004f, 0.08f, 0.6f, 0.05f}), rate);
    // Arpeggio: chord tones on the sixteenths, quiet, gives the tune its motion.
    auto arpTone = MakeTone(W::Square, 440.0f, beat * 0.18f, 0.12f, {0.002f, 0.04f, 0.3f, 0.04f});
    arpTone.duty = 0.125f;
    NoteCache arp(arpTone, rate);
    // Drums: kick, snare (noise) and hats.
    auto kick = MakeTone(W::Sine, 120.0f, 0.09f, 0.9f, {0.001f, 0.08f, 0.1f, 0.05f});
    kick.endFrequency = 45.0f;
    const SampleBuffer kickBuf = Synth::Render(kick, rate);
    SampleBuffer snareBuf = Synth::Render(MakeTone(W::Noise, 1.0f, 0.08f, 0.5f, {0.001f, 0.06f, 0.2f, 0.06f}), rate);
    snareBuf.LowPass(5000.0f);
    auto hat = MakeTone(W::Noise, 1.0f, 0.015f, 0.25f, {0.001f, 0.01f, 0.1f, 0.02f});
    hat.seed = 3;
    const SampleBuffer hatBuf = Synth::Render(hat, rate);
    auto leadTone = MakeTone(spec.leadWave, 440.0f, 0.2f, 0.45f, {0.01f, 0.08f, 0.75f, 0.12f});
    leadTone.duty = spec.leadDuty;
    leadTone.vibratoHz = 5.5f;
    leadTone.vibratoSemitones = 0.12f;
    const auto steps = Synth::ParseSteps(spec.lead);

    for (int p = 0; p < passes; ++p) {
        const Arrangement a = ArrangementOf(p, passes);
        const float passAt = bar * static_cast<float>(kPassBars * p);
        for (int i = 0; i < kPassBars; ++i) {
            const std::size_t chordIndex = static_cast<std::size_t>(i) % spec.chords.size();
            // A copy, because the transposition below must not reach the shared TuneSpec.
            std::array<int, 3> chord = spec.chords[chordIndex];
            for (int& n : chord) n += a.transpose;
            const float at = passAt + bar * static_cast<float>(i);
            auto padIt = pads.find({chordIndex, a.transpose});
            if (padIt == pads.end()) {
                SampleBuffer padBar = Synth::RenderChord(std::span<const int>(chord.data(), chord.size()), pad, rate);
                padBar.LowPass(1400.0f);
                padIt = pads.emplace(std::make_pair(chordIndex, a.transpose), std::move(padBar)).first;
            }
            out.Mix(padIt->second, at, 0.7f);
            if (a.bass) {
                for (int e = 0; e < 8; ++e) {
                    // The root goes down two octaves, and every second eighth comes back up one: a
                    // root of 60 alternates between 36 and 48.
                    out.Mix(bass.At(chord[0] - 24 + (e % 2 == 1 ? 12 : 0)), at + beat * 0.5f * static_cast<float>(e), 0.9f);
                }
            }
            if (a.arp >= 0) {
                for (int k = 0; k < 16; ++k) {
                    // Up: 0 1 2 0' 1' 2' ...; down mirrors it; up and down turns at the top.
                    int step = k % 6;
                    // Steps 0 to 5 cover the chord over two octaves. Mode 2 turns every second
                    // group of six round, so k = 5 and k = 6 both give step 5 and the top note
                    // sounds twice; the last four sixteenths of the bar climb again.
                    if (a.arp == 1 || (a.arp == 2 && (k / 6) % 2 == 1)) step = 5 - step;
                    // Steps 3 to 5 are the same chord tones an octave higher: for the chord 60,
                    // 64, 67, step 5 gives 67 + 12 = 79.
                    const int note = chord[static_cast<std::size_t>(step % 3)] + 12 * (step / 3);
                    out.Mix(arp.At(note), at + beat * 0.25f * static_cast<float>(k), 0.8f);
                }
            }
            for (int b = 0; b < 4; ++b) {
                const float beatAt = at + beat * static_cast<float>(b);
                // In half time the bar has one kick on its first beat and one snare on its third;
                // otherwise kick and snare take turns on all four beats.
                const bool kickHere = spec.halfTimeDrums ? b == 0 : b % 2 == 0;
                const bool snareHere = spec.halfTimeDrums ? b == 2 : b % 2 == 1;
                if (a.kickAndSnare && kickHere) out.Mix(kickBuf, beatAt, 0.8f);
                if (a.kickAndSnare && snareHere) out.Mix(snareBuf, beatAt, 0.45f);
                if (a.hats) {
                    out.Mix(hatBuf, beatAt, 0.25f);
                    out.Mix(hatBuf, beatAt + beat * 0.5f, 0.18f);
                }
            }
        }
        if (a.leadGain > 0.0f && !steps.empty()) {
            // Shifted in a copy, as the parsed steps serve every pass.
            std::vector<Synth::Step> shifted = steps;
            for (auto& st : shifted) {
                // A negative note is a rest and must stay one, since raising it could make it a
                // playable pitch. A lifted pass with the lead an octave down moves its notes by 2
                // - 12 = -10 semitones.
                if (st.note >= 0) st.note += a.transpose + 12 * a.leadOctave;
            }
            SampleBuffer lead = Synth::RenderMelody(shifted, spec.bpm, leadTone, rate);
            lead.LowPass(6000.0f);
            out.Mix(lead, passAt, a.leadGain);
        }
    }
    // Exactly the passes' length: releases past the end would be cut with a click.
    out.Samples().resize(frames, 0.0f);
    // The cut can fall while notes are still sounding, so the last 0.05 s are faded to end in
    // silence.
    out.FadeOut(0.05f);
    return out;
}

// The pointer stays valid for the life of the process, because the list it points into is built
// once and never freed.
const TuneSpec* FindTune(const std::string& name) {
    for (const auto& t : Tunes()) {
        if (name == t.name) return &t;
    }
    return nullptr;
}

}  // namespace

SoundEffects SoundBank::MakeEffects(int sampleRate) {
    // The clips are matched to the fields of SoundEffects by position alone, so this order has to
    // follow the order there.
    return {Touch(sampleRate), Money(sampleRate),         Brake(sampleRate), Crash(sampleRate),
            Point(sampleRate), CountdownBeep(sampleRate), Go(sampleRate),    GameOver(sampleRate)};
}

std::vector<std::string> SoundBank::EffectNames() {
    // These names must agree with the table in MakeEffect: one listed here without a row there
    // would yield a null clip.
    return {"touch", "money", "brake", "crash", "point", "countdown", "go", "gameover"};
}

Clip SoundBank::MakeEffect(const std::string& name, int sampleRate) {
    using Maker = Clip (*)(int);
    static const std::pair<const char*, Maker> makers[] = {{"touch", Touch}, {"money", Money},         {"brake", Brake},
                                                           {"crash", Crash}, {"point", Point},         {"countdown", CountdownBeep},
                                                           {"go", Go},       {"gameover", GameOver}};
    for (const auto& [n, make] : makers) {
        if (name == n) return make(sampleRate);
    }
    return nullptr;
}

std::vector<std::string> SoundBank::TuneNames() {
    std::vector<std::string> names;
    for (const auto& t : Tunes()) names.emplace_back(t.name);
    return names;
}

double SoundBank::TuneSeconds(const std::string& name) {
    const TuneSpec* t = FindTune(name);
    // The same product RenderTune cuts its buffer to, so the length is known without rendering; an
    // unknown name gives 0.
    return t != nullptr ? PassSeconds(*t) * Passes(*t) : 0.0;
}

double SoundBank::TunePassSeconds(const std::string& name) {
    const TuneSpec* t = FindTune(name);
    return t != nullptr ? PassSeconds(*t) : 0.0;
}

Clip SoundBank::MakeTune(const std::string& name, int sampleRate) {
    const TuneSpec* t = FindTune(name);
    if (t == nullptr) return nullptr;
    SampleBuffer b = RenderTune(*t, sampleRate);
    // Removed before the peak is measured, since an offset would push one side of the wave up and
    // use headroom the music could have. Tunes are levelled by peak here, where effects are
    // levelled by loudness.
    b.RemoveDC();
    b.Normalize(TunePeak);
    return b.ToClip(name);
}

std::uint64_t SoundBank::Fingerprint(const std::string& name) {
    // FNV-1a over the synthesiser's version and what the sound is made of.
    std::uint64_t h = 1469598103934665603ull;
    auto mix = [&h](const void* data, std::size_t size) {
        const auto* bytes = static_cast<const unsigned char*>(data);
        // Each byte is folded in before the multiplication, so the order of the mix calls counts;
        // the unsigned product simply wraps at 64 bits.
        for (std::size_t i = 0; i < size; ++i) h = (h ^ bytes[i]) * 1099511628211ull;
    };
    const int version = SynthVersion;
    // The version stands for everything the hash does not see, such as the tone settings, the
    // effect functions and the arrangements. A change to those alters the fingerprint only when
    // SynthVersion changes with it.
    mix(&version, sizeof version);
    mix(name.data(), name.size());
    // A name that is not a tune, such as an effect's, is hashed from the version and the name
    // alone.
    if (const TuneSpec* t = FindTune(name)) {
        mix(&t->bpm, sizeof t->bpm);
        for (const auto& chord : t->chords) mix(chord.data(), chord.size() * sizeof(int));
        // Hashes the text of the lead, not its pointer, which could differ from run to run.
        mix(t->lead, std::char_traits<char>::length(t->lead));
        mix(&t->leadWave, sizeof t->leadWave);
        mix(&t->leadDuty, sizeof t->leadDuty);
        mix(&t->halfTimeDrums, sizeof t->halfTimeDrums);
    }
    return h;
}

}  // namespace game
