#pragma once
// A small synthesiser for the game's music and effects: oscillators with an
// optional pitch sweep and vibrato, ADSR envelopes, and mono sample buffers
// that are mixed, filtered and turned into clips.
#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

class AudioClip;

// Mono float samples at a fixed rate.
class SampleBuffer {
public:
    explicit SampleBuffer(int sampleRate = 44100, std::size_t frames = 0) : rate_(sampleRate), samples_(frames) {}

    int SampleRate() const { return rate_; }
    float Length() const { return static_cast<float>(samples_.size()) / static_cast<float>(rate_); }
    std::vector<float>& Samples() { return samples_; }
    const std::vector<float>& Samples() const { return samples_; }

    // Adds other (same rate) starting at atSeconds, growing this buffer as needed.
    void Mix(const SampleBuffer& other, float atSeconds, float gain = 1.0f);
    void Append(const SampleBuffer& other) { Mix(other, Length()); }
    void Gain(float factor);
    float Peak() const;
    // Scales so the loudest sample is peak (a silent buffer stays silent).
    void Normalize(float peak = 0.9f);
    // One-pole low-pass: softens noise and square waves.
    void LowPass(float cutoffHz);
    // Linear fade to 0 over the last seconds.
    void FadeOut(float seconds);
    // Takes out the mean (a DC offset pushes the speaker for nothing and eats
    // headroom): a flat offset, eased in and out over edgeSeconds so the ends
    // stay at zero.
    void RemoveDC(float edgeSeconds = 0.005f);

    std::shared_ptr<AudioClip> ToClip(std::string name = {}) const;

private:
    int rate_;
    std::vector<float> samples_;
};

class Synth {
public:
    enum class Waveform { Sine, Square, Triangle, Saw, Noise };

    struct Envelope {
        float attack = 0.005f;  // seconds to full level
        float decay = 0.05f;    // seconds down to sustain
        float sustain = 0.7f;   // level held while the note is held
        float release = 0.08f;  // seconds to silence after the note
        // Level at time t of a note held for held seconds (release follows).
        float At(float t, float held) const;
    };

    struct Tone {
        Waveform wave = Waveform::Sine;
        float frequency = 440.0f;
        float endFrequency = 0.0f;  // > 0: exponential sweep to it over the held time
        float duration = 0.2f;      // held time; the release is added after it
        float volume = 0.5f;
        float duty = 0.5f;          // square waves: share of the period that is high
        float vibratoHz = 0.0f;
        float vibratoSemitones = 0.0f;
        std::uint32_t seed = 1;     // noise is repeatable
        Envelope envelope;
    };

    // One step of a melody: a MIDI note (negative = rest) lasting some beats.
    struct Step {
        int note = -1;
        float beats = 1.0f;
    };

    static SampleBuffer Render(const Tone& tone, int sampleRate = 44100);
    // Each note is instrument at the note's pitch, held for its beats (minus a
    // short gap so repeated notes are heard apart); releases ring over the next.
    static SampleBuffer RenderMelody(std::span<const Step> steps, float bpm, const Tone& instrument,
                                     int sampleRate = 44100);
    // Several notes at once with the same instrument, each at volume / count.
    static SampleBuffer RenderChord(std::span<const int> notes, const Tone& instrument, int sampleRate = 44100);

    static float NoteFrequency(int midiNote);  // 69 = A4 = 440 Hz
    // "C4", "F#3", "Bb5" -> MIDI note; -1 when it is not a note name.
    static int Note(std::string_view name);
    // A space-separated line of notes with beats: "C4:1 E4:0.5 -:1 G4" (beats default to 1, "-" rests).
    // Empty when any item is malformed (and logged).
    static std::vector<Step> ParseSteps(std::string_view text);
};

}  // namespace engine
