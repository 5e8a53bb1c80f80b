/*
 * Renders tones, melodies and chords into mono float buffers and processes such buffers. Render
 * turns one Tone into samples; RenderMelody and RenderChord call it for each note they sound and
 * add the results into one buffer through Mix. ParseSteps turns text into the steps that
 * RenderMelody takes, with Note reading the pitches. Mix does not clamp, so overlapping notes can
 * pass 1 until Normalize scales the whole buffer.
 */
#include "engine/audio/Synth.h"

#include <algorithm>
#include <charconv>
#include <cmath>

#include "engine/audio/AudioClip.h"
#include "engine/core/Log.h"
#include "engine/core/Math.h"

namespace engine {

void SampleBuffer::Mix(const SampleBuffer& other, float atSeconds, float gain) {
    // Nothing is resampled here: at different rates the same index would mean different times, so
    // this buffer is left as it was.
    if (other.rate_ != rate_) {
        Log::Error("Synth: cannot mix buffers of different rates");
        return;
    }
    // A negative start counts as 0, and the time is rounded to the nearest frame: 0.5 s at 44100
    // Hz is frame 22050.
    const auto start = static_cast<std::size_t>(std::lround(std::max(0.0f, atSeconds) * static_cast<float>(rate_)));
    if (samples_.size() < start + other.samples_.size()) samples_.resize(start + other.samples_.size(), 0.0f);
    for (std::size_t i = 0; i < other.samples_.size(); ++i) samples_[start + i] += other.samples_[i] * gain;
}

void SampleBuffer::Gain(float factor) {
    for (float& v : samples_) v *= factor;
}

float SampleBuffer::Peak() const {
    float peak = 0.0f;
    for (float v : samples_) peak = std::max(peak, std::fabs(v));
    return peak;
}

void SampleBuffer::Normalize(float peak) {
    const float current = Peak();
    // The test avoids a division by zero when all samples are 0.
    if (current > 0.0f) Gain(peak / current);
}

void SampleBuffer::LowPass(float cutoffHz) {
    if (cutoffHz <= 0.0f || samples_.empty()) return;
    const float dt = 1.0f / static_cast<float>(rate_);
    const float rc = 1.0f / (2.0f * Pi * cutoffHz);
    // The share of the gap to the input closed per sample, between 0 and 1, so y never overshoots.
    // A 1000 Hz cutoff at 44100 Hz gives about 0.125.
    const float alpha = dt / (rc + dt);
    float y = 0.0f;
    for (float& v : samples_) {
        y += alpha * (v - y);
        v = y;
    }
}

void SampleBuffer::FadeOut(float seconds) {
    const auto n = std::min(samples_.size(), static_cast<std::size_t>(std::max(0.0f, seconds) * static_cast<float>(rate_)));
    if (n == 0) return;
    const std::size_t first = samples_.size() - n;
    // Counting from i + 1 makes the last sample exactly 0: for n = 4 the factors are 0.75, 0.5,
    // 0.25, 0.
    for (std::size_t i = 0; i < n; ++i) samples_[first + i] *= 1.0f - static_cast<float>(i + 1) / static_cast<float>(n);
}

void SampleBuffer::RemoveDC(float edgeSeconds) {
    const std::size_t n = samples_.size();
    if (n == 0) return;
    // At most half the buffer, so the rising and falling edges cannot overlap.
    const auto edge = std::min(n / 2, static_cast<std::size_t>(std::max(0.0f, edgeSeconds) * static_cast<float>(rate_)));
    // Weight of the offset at sample i: 0 at both ends, rising in a line to 1 at edge samples in.
    // With no edge it is 1 throughout.
    auto shape = [&](std::size_t i) {
        const std::size_t fromEnd = n - 1 - i;
        if (edge == 0) return 1.0;
        return std::min(1.0, static_cast<double>(std::min(i, fromEnd)) / static_cast<double>(edge));
    };
    double sum = 0.0;
    double weight = 0.0;
    for (std::size_t i = 0; i < n; ++i) {
        sum += static_cast<double>(samples_[i]);
        weight += shape(i);
    }
    // Happens with two samples and an edge of 1: both are ends and weigh 0.
    if (weight <= 0.0) return;
    // Dividing by the weight, not n, makes up for the edges, so what is subtracted adds up to the
    // whole sum. Five samples of 1 with edge 2 weigh 0, 0.5, 1, 0.5, 0: the offset is 5 / 2 = 2.5
    // and 2.5 * 2 = 5 is removed.
    const double offset = sum / weight;
    for (std::size_t i = 0; i < n; ++i) samples_[i] -= static_cast<float>(offset * shape(i));
}

std::shared_ptr<AudioClip> SampleBuffer::ToClip(std::string name) const {
    return AudioClip::FromSamples(samples_, 1, rate_, std::move(name));
}

float Synth::Envelope::At(float t, float held) const {
    // Attack, decay and sustain alone, as if the note were never let go.
    auto holding = [this](float x) {
        if (x < attack) return attack > 0.0f ? x / attack : 1.0f;
        x -= attack;
        // With sustain 0.7, halfway through the decay gives 1 - 0.3 * 0.5 = 0.85.
        if (x < decay) return 1.0f - (1.0f - sustain) * (x / decay);
        return sustain;
    };
    if (t < 0.0f) return 0.0f;
    if (t < held) return holding(t);
    if (release <= 0.0f) return 0.0f;
    // The release starts from the level reached at held, so a note shorter than its attack does
    // not jump: attack 0.1 and held 0.05 fade from 0.5.
    return holding(held) * std::max(0.0f, 1.0f - (t - held) / release);
}

SampleBuffer Synth::Render(const Tone& tone, int sampleRate) {
    const float held = std::max(0.0f, tone.duration);
    const float total = held + std::max(0.0f, tone.envelope.release);
    const auto frames = static_cast<std::size_t>(std::ceil(total * static_cast<float>(sampleRate)));
    SampleBuffer out(sampleRate, frames);
    auto& s = out.Samples();

    const float rate = static_cast<float>(sampleRate);
    // Growth of the log of the frequency per second, which makes equal times cover equal
    // intervals. From 440 to 880 Hz in 0.5 s it is about 1.386, passing 622 Hz halfway.
    const float sweep = (tone.endFrequency > 0.0f && tone.frequency > 0.0f && held > 0.0f)
                            ? std::log(tone.endFrequency / tone.frequency) / held
                            : 0.0f;
    const float duty = std::clamp(tone.duty, 0.01f, 0.99f);
    // xorshift never leaves a state of 0, so seed 0 is replaced by 1.
    std::uint32_t noise = tone.seed != 0 ? tone.seed : 1u;
    float phase = 0.0f;
    for (std::size_t i = 0; i < frames; ++i) {
        const float t = static_cast<float>(i) / rate;
        // Time stops at held for the sweep, so the release rings at the end frequency.
        float f = tone.frequency * std::exp(sweep * std::min(t, held));
        if (tone.vibratoHz > 0.0f && tone.vibratoSemitones != 0.0f) {
            // 12 semitones double the frequency, so the pitch swings by vibratoSemitones to either
            // side.
            f *= std::exp2(tone.vibratoSemitones / 12.0f * std::sin(2.0f * Pi * tone.vibratoHz * t));
        }
        float v = 0.0f;
        switch (tone.wave) {
            case Waveform::Sine: v = std::sin(2.0f * Pi * phase); break;
            // Centred: a narrow pulse would otherwise carry a DC offset of 2 * duty - 1.
            case Waveform::Square: v = (phase < duty ? 1.0f : -1.0f) - (2.0f * duty - 1.0f); break;
            case Waveform::Triangle: v = 1.0f - 4.0f * std::fabs(phase - 0.5f); break;
            case Waveform::Saw: v = 2.0f * phase - 1.0f; break;
            case Waveform::Noise:
                // xorshift32: white noise that is the same on every run
                noise ^= noise << 13;
                noise ^= noise >> 17;
                noise ^= noise << 5;
                v = static_cast<float>(noise) / 2147483648.0f - 1.0f;
                break;
        }
        s[i] = v * tone.volume * tone.envelope.At(t, held);
        // Phase is summed step by step rather than taken from t, so a changing frequency bends the
        // wave without a jump. It is counted in periods and wrapped to one, the range the wave
        // shapes above expect.
        phase += f / rate;
        phase -= std::floor(phase);
    }
    return out;
}

SampleBuffer Synth::RenderMelody(std::span<const Step> steps, float bpm, const Tone& instrument, int sampleRate) {
    SampleBuffer out(sampleRate);
    if (bpm <= 0.0f) return out;
    const float beat = 60.0f / bpm;
    float at = 0.0f;
    for (const Step& step : steps) {
        const float length = std::max(0.0f, step.beats) * beat;
        // Rests and steps without length add no sound; they only reach the advance of at below.
        if (step.note >= 0 && length > 0.0f) {
            Tone tone = instrument;
            // Keeps the interval of the sweep at each pitch: an instrument going from 440 to 220
            // Hz, played at 880, ends at 440.
            const float ratio = NoteFrequency(step.note) / instrument.frequency;
            tone.frequency = NoteFrequency(step.note);
            if (instrument.endFrequency > 0.0f) tone.endFrequency = instrument.endFrequency * ratio;
            // The gap is a tenth of the step, at most 20 ms: 0.5 s is held for 0.48 s, 0.1 s for
            // 0.09 s.
            tone.duration = std::max(0.0f, length - std::min(0.02f, length * 0.1f));
            out.Mix(Render(tone, sampleRate), at);
        }
        // Advances by the full length, not the held time, so the gaps do not shift the beat.
        at += length;
    }
    // The melody lasts its beats even when it ends on a rest.
    const auto frames = static_cast<std::size_t>(std::lround(at * static_cast<float>(sampleRate)));
    // Only ever grows: a last release that runs past the final beat is kept.
    if (out.Samples().size() < frames) out.Samples().resize(frames, 0.0f);
    return out;
}

SampleBuffer Synth::RenderChord(std::span<const int> notes, const Tone& instrument, int sampleRate) {
    SampleBuffer out(sampleRate);
    if (notes.empty()) return out;
    const float gain = 1.0f / static_cast<float>(notes.size());
    for (int note : notes) {
        Tone tone = instrument;
        tone.frequency = NoteFrequency(note);
        // A shared end frequency would pull all the notes to one pitch, so chords do not sweep.
        tone.endFrequency = 0.0f;
        out.Mix(Render(tone, sampleRate), 0.0f, gain);
    }
    return out;
}

float Synth::NoteFrequency(int midiNote) {
    return 440.0f * std::exp2(static_cast<float>(midiNote - 69) / 12.0f);
}

int Synth::Note(std::string_view name) {
    if (name.size() < 2) return -1;
    // Semitones above C, where an octave starts; that is why A and B come out highest.
    static constexpr int semitones[] = {9, 11, 0, 2, 4, 5, 7};  // A B C D E F G
    // Clearing this bit turns lower case into upper case, so "c4" reads as "C4".
    const char letter = static_cast<char>(name[0] & ~0x20);
    if (letter < 'A' || letter > 'G') return -1;
    int note = semitones[letter - 'A'];
    std::size_t i = 1;
    // Only the second character can be an accidental, so in "bb3" the first b is the note and the
    // second the flat.
    if (name[i] == '#') {
        ++note;
        ++i;
    } else if (name[i] == 'b') {
        --note;
        ++i;
    }
    int octave = 0;
    const char* first = name.data() + i;
    const char* last = name.data() + name.size();
    const auto [end, ec] = std::from_chars(first, last, octave);
    // The octave must fill the rest of the name: "C#" and "C4x" are both refused.
    if (ec != std::errc() || end != last || first == last || octave < -1 || octave > 9) return -1;
    // C4 is (4 + 1) * 12 + 0 = 60 and F#3 is 4 * 12 + 6 = 54. G#9 would be 128, outside the MIDI
    // range, and gives -1.
    const int midi = (octave + 1) * 12 + note;
    return (midi >= 0 && midi <= 127) ? midi : -1;
}

std::vector<Synth::Step> Synth::ParseSteps(std::string_view text) {
    std::vector<Step> steps;
    std::size_t pos = 0;
    while (pos < text.size()) {
        while (pos < text.size() && text[pos] == ' ') ++pos;
        if (pos >= text.size()) break;
        std::size_t end = text.find(' ', pos);
        if (end == std::string_view::npos) end = text.size();
        const std::string_view item = text.substr(pos, end - pos);
        pos = end;

        // Starts as a rest of one beat, so "-" leaves the note alone and an item without a colon
        // leaves the beats.
        Step step;
        std::string_view pitch = item;
        if (const auto colon = item.find(':'); colon != std::string_view::npos) {
            pitch = item.substr(0, colon);
            const std::string_view beats = item.substr(colon + 1);
            const auto [p, ec] = std::from_chars(beats.data(), beats.data() + beats.size(), step.beats);
            // Written as a negated test so that NaN is refused along with zero and negative beats.
            if (ec != std::errc() || p != beats.data() + beats.size() || !(step.beats > 0.0f)) {
                Log::Error("Synth: bad beats in \"" + std::string(item) + "\"");
                return {};
            }
        }
        if (pitch != "-") {
            step.note = Note(pitch);
            if (step.note < 0) {
                Log::Error("Synth: bad note \"" + std::string(item) + "\"");
                return {};
            }
        }
        steps.push_back(step);
    }
    return steps;
}

}  // namespace engine
