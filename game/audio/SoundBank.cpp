/*
 * Builds the game's effects and music out of synthesised tones. An effect function shapes one or
 * more tones, renders them at the given sample rate, mixes the layers at offsets in seconds and
 * passes the buffer to Finish for its peak level and its name. Tunes come from a table of chords,
 * lead steps and drum feel, which RenderTune lays out bar by bar on one buffer. Effects and tunes
 * are looked up by name, and an unknown name gives a null clip. The lookup tables are built on
 * first use and only read afterwards.
 */
#include "game/audio/SoundBank.h"

#include <array>
#include <cmath>
#include <functional>
#include <map>

#include "engine/audio/AudioClip.h"
#include "engine/audio/Synth.h"

namespace game {
namespace {

using engine::SampleBuffer;
using engine::Synth;
using W = Synth::Waveform;

// Sets the fields that the sounds here have in common; duty, end frequency, vibrato and seed keep
// Tone's own defaults unless the caller changes them.
Synth::Tone MakeTone(W wave, float freq, float duration, float volume, Synth::Envelope env) {
    Synth::Tone t;
    t.wave = wave;
    t.frequency = freq;
    t.duration = duration;
    t.volume = volume;
    t.envelope = env;
    return t;
}

// Normalising comes last because layers add up, so the peak of a mix is known once everything is
// in it. The peaks set the effects against each other, from 0.45 for brake and point to 0.85 for
// crash.
Clip Finish(SampleBuffer b, float peak, const char* name) {
    b.Normalize(peak);
    return b.ToClip(name);
}

// ---- effects -----------------------------------------------------------------

Clip Touch(int rate) {
    auto t = MakeTone(W::Triangle, 1250.0f, 0.018f, 0.6f, {0.001f, 0.015f, 0.2f, 0.03f});
    t.endFrequency = 900.0f;
    return Finish(Synth::Render(t, rate), 0.5f, "touch");
}

Clip Money(int rate) {
    // Two bright notes and a sparkle: the sound of coins.
    SampleBuffer b(rate);
    auto bell = MakeTone(W::Square, Synth::NoteFrequency(88), 0.06f, 0.5f, {0.002f, 0.05f, 0.4f, 0.12f});
    bell.duty = 0.25f;
    b.Mix(Synth::Render(bell, rate), 0.0f);
    // The same tone is changed and rendered again, so duty and envelope carry over. Note 93 lies
    // five semitones above 88 and starts at 0.07 s, 10 ms after the first note's 0.06 s are up.
    bell.frequency = Synth::NoteFrequency(93);
    bell.duration = 0.16f;
    b.Mix(Synth::Render(bell, rate), 0.07f);
    auto sparkle = MakeTone(W::Sine, Synth::NoteFrequency(100), 0.12f, 0.25f, {0.002f, 0.08f, 0.2f, 0.1f});
    sparkle.vibratoHz = 28.0f;
    sparkle.vibratoSemitones = 0.6f;
    b.Mix(Synth::Render(sparkle, rate), 0.09f);
    b.LowPass(9000.0f);
    return Finish(std::move(b), 0.6f, "money");
}

Clip Brake(int rate) {
    // Tyres: a short filtered hiss with a squeal that drops.
    SampleBuffer b(rate);
    auto hiss = MakeTone(W::Noise, 1.0f, 0.22f, 0.35f, {0.01f, 0.1f, 0.5f, 0.12f});
    auto noise = Synth::Render(hiss, rate);
    // The hiss is filtered in its own buffer before mixing; filtering the mix would dull the
    // squeal as well.
    noise.LowPass(2200.0f);
    b.Mix(noise, 0.0f);
    auto squeal = MakeTone(W::Triangle, 1900.0f, 0.2f, 0.22f, {0.01f, 0.05f, 0.6f, 0.1f});
    squeal.endFrequency = 1500.0f;
    squeal.vibratoHz = 17.0f;
    squeal.vibratoSemitones = 0.3f;
    b.Mix(Synth::Render(squeal, rate), 0.0f);
    return Finish(std::move(b), 0.45f, "brake");
}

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
    return Finish(std::move(b), 0.85f, "crash");
}

Clip Point(int rate) {
    SampleBuffer b(rate);
    auto blip = MakeTone(W::Square, Synth::NoteFrequency(79), 0.045f, 0.4f, {0.001f, 0.03f, 0.5f, 0.05f});
    blip.duty = 0.3f;
    b.Mix(Synth::Render(blip, rate), 0.0f);
    blip.frequency = Synth::NoteFrequency(86);
    blip.duration = 0.07f;
    b.Mix(Synth::Render(blip, rate), 0.05f);
    b.LowPass(7000.0f);
    return Finish(std::move(b), 0.45f, "point");
}

Clip CountdownBeep(int rate) {
    auto t = MakeTone(W::Square, Synth::NoteFrequency(69), 0.16f, 0.5f, {0.003f, 0.05f, 0.6f, 0.08f});
    t.duty = 0.4f;
    auto b = Synth::Render(t, rate);
    b.LowPass(5000.0f);
    return Finish(std::move(b), 0.55f, "countdown");
}

Clip Go(int rate) {
    SampleBuffer b(rate);
    // A major triad: root, four and seven semitones up. The root 81 is twelve semitones above the
    // 69 of CountdownBeep, so the start answers the countdown an octave higher.
    const std::array<int, 3> chord = {81, 85, 88};
    auto t = MakeTone(W::Square, 440.0f, 0.45f, 0.5f, {0.003f, 0.1f, 0.7f, 0.25f});
    t.duty = 0.35f;
    b.Mix(Synth::RenderChord(chord, t, rate), 0.0f);
    b.LowPass(6000.0f);
    return Finish(std::move(b), 0.65f, "go");
}

Clip GameOver(int rate) {
    // A falling phrase that ends low: the race is over, but gently.
    const auto steps = Synth::ParseSteps("G4:0.5 E4:0.5 C4:0.5 G3:1.5");
    auto t = MakeTone(W::Triangle, 440.0f, 0.2f, 0.6f, {0.005f, 0.08f, 0.7f, 0.3f});
    auto b = Synth::RenderMelody(steps, 150.0f, t, rate);
    auto bass = MakeTone(W::Sine, Synth::NoteFrequency(36), 1.1f, 0.5f, {0.01f, 0.3f, 0.5f, 0.4f});
    // Step lengths are in beats, and at 150 bpm a beat lasts 60 / 150 = 0.4 s. The three half-beat
    // notes take 3 * 0.2 = 0.6 s, so the bass enters together with the low G3; another tempo or
    // phrase needs another offset.
    b.Mix(Synth::Render(bass, rate), 0.6f);
    return Finish(std::move(b), 0.6f, "gameover");
}

// ---- music -------------------------------------------------------------------

// A tune is a chord progression (one chord per bar), a lead line and a groove.
struct TuneSpec {
    const char* name;
    float bpm;
    std::vector<std::array<int, 3>> chords;  // MIDI notes; the first is the root
    // Each lead in the table adds up to 32 beats, the 8 bars that RenderTune counts as leadBars,
    // even where the progression has four chords.
    const char* lead;                        // steps for the whole tune
    W leadWave;
    float leadDuty;
    int repeats;  // how often the progression and lead play
    // One kick and one snare per bar instead of two of each.
    bool halfTimeDrums;
};

// Never destroyed: tunes may still be rendering on their threads while the process exits.
const std::vector<TuneSpec>& Tunes() {
    // A function-local static is initialised once even if several tune workers arrive together,
    // and references into it stay valid while RenderTune runs. The order of the entries is the
    // order of TuneNames, and so of the playlist.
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
         W::Square, 0.25f, 2, false},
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
         W::Triangle, 0.5f, 2, true},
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
         W::Square, 0.5f, 2, false},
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
         W::Triangle, 0.5f, 2, true},
    };
    return *tunes;
}

// Lays pads, bass and arpeggio bar by bar, then the lead, then the drums. The tempo must be above
// zero, as the beat is found by division: 100 bpm gives a beat of 0.6 s and a bar of 2.4 s.
SampleBuffer RenderTune(const TuneSpec& spec, int rate) {
    const float beat = 60.0f / spec.bpm;
    const float bar = beat * 4.0f;
    const std::size_t bars = spec.chords.size() * static_cast<std::size_t>(spec.repeats);
    SampleBuffer out(rate);

    // Pads: the chord held over each bar, soft and low.
    auto pad = MakeTone(W::Saw, 220.0f, bar * 0.95f, 0.25f, {0.08f, 0.3f, 0.6f, 0.25f});
    // Bass: roots on the eighths, an octave jump on the offbeats.
    auto bass = MakeTone(W::Triangle, 110.0f, beat * 0.4f, 0.6f, {0.004f, 0.08f, 0.6f, 0.05f});
    // Arpeggio: chord tones on the sixteenths, quiet, gives the tune its motion.
    auto arp = MakeTone(W::Square, 440.0f, beat * 0.18f, 0.12f, {0.002f, 0.04f, 0.3f, 0.04f});
    arp.duty = 0.125f;
    for (std::size_t i = 0; i < bars; ++i) {
        // The bar index runs through all repeats, so the modulo starts the progression again: with
        // four chords, i = 5 plays chord 1.
        const auto& chord = spec.chords[i % spec.chords.size()];
        const float at = bar * static_cast<float>(i);
        SampleBuffer padBar = Synth::RenderChord(std::span<const int>(chord.data(), chord.size()), pad, rate);
        padBar.LowPass(1400.0f);
        out.Mix(padBar, at, 0.7f);
        for (int e = 0; e < 8; ++e) {
            Synth::Tone b = bass;
            // Two octaves below the chord's root, or one octave on odd eighths: root 60 gives 36,
            // 48, 36, 48 and so on.
            const int note = chord[0] - 24 + (e % 2 == 1 ? 12 : 0);
            b.frequency = Synth::NoteFrequency(note);
            out.Mix(Synth::Render(b, rate), at + beat * 0.5f * static_cast<float>(e), 0.9f);
        }
        for (int s = 0; s < 16; ++s) {
            Synth::Tone a = arp;
            // Runs up the three chord tones, then up the same tones an octave higher. The chord
            // 60, 64, 67 gives 60, 64, 67, 72, 76, 79 and over again; the bar ends at step 15 on
            // 72, in the middle of a run.
            const int note = chord[static_cast<std::size_t>(s % 3)] + 12 * ((s / 3) % 2);
            a.frequency = Synth::NoteFrequency(note);
            out.Mix(Synth::Render(a, rate), at + beat * 0.25f * static_cast<float>(s), 0.8f);
        }
    }

    // Lead over the whole progression, played spec.repeats times (the second time an octave lower for variety).
    auto leadTone = MakeTone(spec.leadWave, 440.0f, 0.2f, 0.45f, {0.01f, 0.08f, 0.75f, 0.12f});
    leadTone.duty = spec.leadDuty;
    leadTone.vibratoHz = 5.5f;
    leadTone.vibratoSemitones = 0.12f;
    const auto steps = Synth::ParseSteps(spec.lead);
    const float leadLength = bar * static_cast<float>(spec.chords.size());
    const std::size_t leadBars = 8;
    const float leadTime = bar * static_cast<float>(leadBars);
    for (int r = 0; r < spec.repeats; ++r) {
        SampleBuffer lead = Synth::RenderMelody(steps, spec.bpm, leadTone, rate);
        lead.LowPass(6000.0f);
        // Short progressions repeat under the 8-bar lead; the lead follows the tune's length.
        const float start = static_cast<float>(r) * std::max(leadLength, leadTime);
        // A pass that would start at or after the end is left out. Four chords played twice make 8
        // bars, so the second pass would start at bar 8 and the lead plays once; eight chords make
        // 16 bars and it plays twice. The second pass has the same notes, mixed more softly.
        if (start < bar * static_cast<float>(bars)) out.Mix(lead, start, r % 2 == 0 ? 0.8f : 0.65f);
    }

    // Drums: kick, snare (noise) and hats.
    auto kick = MakeTone(W::Sine, 120.0f, 0.09f, 0.9f, {0.001f, 0.08f, 0.1f, 0.05f});
    kick.endFrequency = 45.0f;
    const SampleBuffer kickBuf = Synth::Render(kick, rate);
    auto snare = MakeTone(W::Noise, 1.0f, 0.08f, 0.5f, {0.001f, 0.06f, 0.2f, 0.06f});
    SampleBuffer snareBuf = Synth::Render(snare, rate);
    snareBuf.LowPass(5000.0f);
    auto hat = MakeTone(W::Noise, 1.0f, 0.015f, 0.25f, {0.001f, 0.01f, 0.1f, 0.02f});
    hat.seed = 3;
    const SampleBuffer hatBuf = Synth::Render(hat, rate);
    const int beats = static_cast<int>(bars) * 4;
    for (int b = 0; b < beats; ++b) {
        const float at = beat * static_cast<float>(b);
        // Counted from 0 within the bar, the kick falls on beats 0 and 2 and the snare on 1 and 3;
        // at half time the kick falls on 0 and the snare on 2.
        const bool kickHere = spec.halfTimeDrums ? (b % 4 == 0) : (b % 2 == 0);
        const bool snareHere = spec.halfTimeDrums ? (b % 4 == 2) : (b % 2 == 1);
        if (kickHere) out.Mix(kickBuf, at, 0.8f);
        if (snareHere) out.Mix(snareBuf, at, 0.45f);
        out.Mix(hatBuf, at, 0.25f);
        out.Mix(hatBuf, at + beat * 0.5f, 0.18f);
    }
    out.FadeOut(0.05f);
    return out;
}

}  // namespace

SoundEffects SoundBank::MakeEffects(int sampleRate) {
    // The values are matched to the members by position, and the members share one type, so a
    // swapped pair would still compile. The order must follow SoundEffects.
    return {Touch(sampleRate), Money(sampleRate),         Brake(sampleRate), Crash(sampleRate),
            Point(sampleRate), CountdownBeep(sampleRate), Go(sampleRate),    GameOver(sampleRate)};
}

// SoundLibrary::Effects pairs these by index with the members of SoundEffects, so the order
// matters. Each name must also be in MakeEffect's table, or its clip comes back null.
std::vector<std::string> SoundBank::EffectNames() {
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
    for (const auto& t : Tunes()) {
        if (name == t.name) {
            const double bar = 4.0 * 60.0 / static_cast<double>(t.bpm);
            return bar * static_cast<double>(t.chords.size()) * static_cast<double>(t.repeats);
        }
    }
    return 0.0;
}

Clip SoundBank::MakeTune(const std::string& name, int sampleRate) {
    for (const auto& t : Tunes()) {
        if (name == t.name) {
            SampleBuffer b = RenderTune(t, sampleRate);
            b.Normalize(0.7f);
            return b.ToClip(name);
        }
    }
    return nullptr;
}

}  // namespace game
