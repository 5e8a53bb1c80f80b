/*
 * Holds a sound as float samples, 16-bit samples, a file for the mixer to decode or a bare length
 * of silence, while a pending clip forwards to one delivered by a future. The factories fill in
 * one of these forms without needing a device. Chunk() turns it into a mixer buffer on demand and
 * caches that with the mixer generation it was made for, so a changed generation leads to a
 * rebuild at the next call. DropChunk() gives the buffer up early where it can be made again.
 */
#include "engine/audio/AudioClip.h"

#include <SDL.h>

#include <algorithm>
#include <chrono>
#include <cctype>
#include <cmath>
#include <cstring>
#include <system_error>
#include <type_traits>

#include "engine/audio/MixerLibrary.h"
#include "engine/audio/MixerState.h"
#include "engine/audio/Pcm16.h"
#include "engine/core/Log.h"

namespace engine {
namespace {

// Converts between sample formats, rates and channel counts with SDL's stream.
bool Convert(const void* data, int bytes, SDL_AudioFormat fromFormat, int fromChannels, int fromRate,
             SDL_AudioFormat toFormat, int toChannels, int toRate, std::vector<std::uint8_t>& out) {
    SDL_AudioStream* stream =
        SDL_NewAudioStream(fromFormat, static_cast<Uint8>(fromChannels), fromRate, toFormat,
                           static_cast<Uint8>(toChannels), toRate);
    if (stream == nullptr) return false;
    // No input counts as success and gives empty output.
    bool ok = bytes == 0 || SDL_AudioStreamPut(stream, data, bytes) == 0;
    // The flush must come before the size is asked for: the stream can hold samples back while it
    // expects more input.
    ok = ok && SDL_AudioStreamFlush(stream) == 0;
    out.clear();
    if (ok) {
        out.resize(static_cast<std::size_t>(std::max(0, SDL_AudioStreamAvailable(stream))));
        const int got = out.empty() ? 0 : SDL_AudioStreamGet(stream, out.data(), static_cast<int>(out.size()));
        ok = got >= 0;
        // Trims to what was really delivered; an error (-1) leaves the output empty.
        out.resize(static_cast<std::size_t>(std::max(0, got)));
    }
    SDL_FreeAudioStream(stream);
    return ok;
}

// Expects bytes already in the device's format and copies them, so the vector may go afterwards.
// The caller owns the chunk.
Mix_Chunk* ChunkFromBytes(const std::vector<std::uint8_t>& bytes) {
    auto* chunk = static_cast<Mix_Chunk*>(SDL_malloc(sizeof(Mix_Chunk)));
    if (chunk == nullptr) return nullptr;
    // The mixer frees abuf with SDL_free when the chunk is marked allocated.
    auto* buffer = static_cast<Uint8*>(SDL_malloc(std::max<std::size_t>(1, bytes.size())));
    // An empty clip still asks for one byte, so null here means that memory ran out.
    if (buffer == nullptr) {
        SDL_free(chunk);
        return nullptr;
    }
    if (!bytes.empty()) std::memcpy(buffer, bytes.data(), bytes.size());
    chunk->allocated = 1;
    chunk->abuf = buffer;
    chunk->alen = static_cast<Uint32>(bytes.size());
    chunk->volume = MIX_MAX_VOLUME;
    return chunk;
}

// Float copy in the mixer's buffer, mono spread over the device's channels.
template <typename Sample>
Mix_Chunk* FloatChunk(const std::vector<Sample>& samples, int fromChannels, int toChannels) {
    // Works only for equal channel counts or a mono source, since the spreading loop reads one
    // sample per frame. Three mono samples a, b, c for two channels make 3 frames and 6 floats, a
    // a b b c c, so alen is 24 bytes.
    const std::size_t frames = samples.size() / static_cast<std::size_t>(fromChannels);
    const std::size_t count = frames * static_cast<std::size_t>(toChannels);
    auto* chunk = static_cast<Mix_Chunk*>(SDL_malloc(sizeof(Mix_Chunk)));
    auto* buffer = static_cast<float*>(SDL_malloc(std::max<std::size_t>(1, count * sizeof(float))));
    if (chunk == nullptr || buffer == nullptr) {
        // Either allocation may have succeeded alone; SDL_free accepts null for the other.
        SDL_free(chunk);
        SDL_free(buffer);
        return nullptr;
    }
    const auto asFloat = [](Sample v) {
        if constexpr (std::is_same_v<Sample, float>) {
            return v;
        } else {
            return pcm16::ToFloat(v);
        }
    };
    if (fromChannels == toChannels) {
        for (std::size_t i = 0; i < count; ++i) buffer[i] = asFloat(samples[i]);
    } else {
        for (std::size_t f = 0; f < frames; ++f) {
            for (int c = 0; c < toChannels; ++c) buffer[f * static_cast<std::size_t>(toChannels) + static_cast<std::size_t>(c)] = asFloat(samples[f]);
        }
    }
    chunk->allocated = 1;
    chunk->abuf = reinterpret_cast<Uint8*>(buffer);
    chunk->alen = static_cast<Uint32>(count * sizeof(float));
    chunk->volume = MIX_MAX_VOLUME;
    return chunk;
}

// Bytes to seconds in the device's format: 352800 bytes of 16-bit stereo at 44100 Hz are 4 bytes a
// frame, 88200 frames, 2 s. A state without a usable format or rate gives 0 instead of a division
// by zero.
double ChunkSeconds(const Mix_Chunk& chunk, const mixer::State& s) {
    const int bytesPerFrame = static_cast<int>(SDL_AUDIO_BITSIZE(s.format) / 8) * s.channels;
    if (bytesPerFrame <= 0 || s.frequency <= 0) return 0.0;
    return static_cast<double>(chunk.alen) / bytesPerFrame / s.frequency;
}

}  // namespace

bool AudioClip::ValidShape(std::size_t samples, int channels, int sampleRate, const std::string& name) {
    // The channel test comes first, so the remainder never divides by zero. Five samples in two
    // channels are refused as half a frame; no samples at all pass and make a clip of length 0.
    if (channels < 1 || channels > 2 || sampleRate < 8000 || sampleRate > 192000 ||
        samples % static_cast<std::size_t>(channels) != 0) {
        Log::Error("Audio: bad clip " + name + " (" + std::to_string(samples) + " samples, " +
                   std::to_string(channels) + " channels, " + std::to_string(sampleRate) + " Hz)");
        return false;
    }
    return true;
}

std::shared_ptr<AudioClip> AudioClip::FromSamples16(std::vector<std::int16_t> samples, int channels, int sampleRate,
                                                    std::string name) {
    if (!ValidShape(samples.size(), channels, sampleRate, name)) return nullptr;
    std::shared_ptr<AudioClip> clip(new AudioClip());
    clip->name_ = std::move(name);
    clip->channels_ = channels;
    clip->sampleRate_ = sampleRate;
    // Must run before the samples are moved away. 88200 samples in two channels at 44100 Hz give 1
    // s.
    clip->length_ = static_cast<double>(samples.size() / static_cast<std::size_t>(channels)) / sampleRate;
    clip->samples16_ = std::move(samples);
    return clip;
}

std::vector<float> AudioClip::FloatSamples() const {
    const AudioClip& made = Made();
    // An empty 16-bit vector marks a float clip. A 16-bit clip with no samples takes that branch
    // too and still gives an empty result.
    return made.samples16_.empty() ? made.samples_ : pcm16::ToFloats(made.samples16_);
}

std::shared_ptr<AudioClip> AudioClip::FromSamples(std::vector<float> samples, int channels, int sampleRate,
                                                  std::string name) {
    if (!ValidShape(samples.size(), channels, sampleRate, name)) return nullptr;
    // NaN and infinities become silence; clamping alone would let NaN through.
    for (float& v : samples) v = std::isfinite(v) ? std::clamp(v, -1.0f, 1.0f) : 0.0f;
    std::shared_ptr<AudioClip> clip(new AudioClip());
    clip->name_ = std::move(name);
    clip->channels_ = channels;
    clip->sampleRate_ = sampleRate;
    clip->length_ = static_cast<double>(samples.size() / static_cast<std::size_t>(channels)) / sampleRate;
    clip->samples_ = std::move(samples);
    return clip;
}

std::shared_ptr<AudioClip> AudioClip::FromFile(const std::filesystem::path& path) {
    std::error_code ec;
    if (!std::filesystem::is_regular_file(path, ec)) {
        Log::Error("Audio: no such sound file " + path.string());
        return nullptr;
    }
    const std::string name = path.filename().string();

    // WAV decodes without a device: keep it as samples like a synthesised clip.
    SDL_AudioSpec spec{};
    Uint8* data = nullptr;
    Uint32 bytes = 0;
    // Tried on every file, whatever its extension. Failure is normal for other formats, which go
    // on to the mixer below.
    if (SDL_LoadWAV(path.string().c_str(), &spec, &data, &bytes) != nullptr) {
        // Files with more than two channels are mixed down to stereo, as ValidShape() takes no
        // more; the rate stays the file's own.
        const int channels = std::clamp(static_cast<int>(spec.channels), 1, 2);
        std::vector<std::uint8_t> floats;
        const bool ok = Convert(data, static_cast<int>(bytes), spec.format, spec.channels, spec.freq, AUDIO_F32SYS,
                                channels, spec.freq, floats);
        // Freed before the result is looked at, so both outcomes release it.
        SDL_FreeWAV(data);
        if (!ok) {
            Log::Error("Audio: cannot convert " + path.string() + ": " + SDL_GetError());
            return nullptr;
        }
        std::vector<float> samples(floats.size() / sizeof(float));
        if (!samples.empty()) std::memcpy(samples.data(), floats.data(), samples.size() * sizeof(float));
        return FromSamples(std::move(samples), channels, spec.freq, name);
    }

    std::string extension = path.extension().string();
    for (char& c : extension) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    // A WAV that SDL could not read stops here and is not offered to the mixer. Lower-casing lets
    // ".WAV" match too.
    if (extension == ".wav") {
        Log::Error("Audio: cannot read " + path.string() + ": " + SDL_GetError());
        return nullptr;
    }

    std::shared_ptr<AudioClip> clip(new AudioClip());
    clip->name_ = name;
    // The path is kept so that Chunk() can decode the file later or again for another mixer
    // generation.
    clip->source_ = path;
    if (mixer::Get().open) {
        Mix_Chunk* chunk = mixer::Library().LoadWAV(path.string().c_str());
        if (chunk == nullptr) {
            Log::Error("Audio: cannot decode " + path.string() + ": " + Mix_GetError());
            return nullptr;
        }
        clip->chunk_ = chunk;
        clip->chunkGeneration_ = mixer::Get().generation;
        clip->length_ = ChunkSeconds(*chunk, mixer::Get());
    } else {
        Log::Info("Audio: " + name + " is decoded once a device is open; silent until then");
    }
    return clip;
}

std::shared_ptr<AudioClip> AudioClip::Silence(double seconds, std::string name) {
    std::shared_ptr<AudioClip> clip(new AudioClip());
    clip->name_ = std::move(name);
    clip->length_ = std::max(0.0, seconds);
    // Chunk() gives null for silence, so a channel times it by the clock for its length.
    clip->silence_ = true;
    return clip;
}

std::shared_ptr<AudioClip> AudioClip::Pending(std::string name, std::shared_future<std::shared_ptr<const AudioClip>> made) {
    std::shared_ptr<AudioClip> clip(new AudioClip());
    clip->name_ = std::move(name);
    clip->pending_ = std::move(made);
    return clip;
}

// Blocks until the future is ready. If it delivers null, one shared empty clip stands in, so
// callers get a valid reference either way.
const AudioClip& AudioClip::Made() const {
    if (!pending_.valid()) return *this;
    static const AudioClip empty;
    const auto& made = pending_.get();
    return made != nullptr ? *made : empty;
}

bool AudioClip::Ready() const {
    // A zero wait only polls, so this can be asked each frame without stalling.
    return !pending_.valid() || pending_.wait_for(std::chrono::seconds(0)) == std::future_status::ready;
}

double AudioClip::Length() const { return pending_.valid() ? Made().Length() : length_; }

AudioClip::~AudioClip() {
    // Freeing a chunk also halts any mixer channel still playing it.
    if (chunk_ != nullptr) mixer::Library().FreeChunk(chunk_);
}

void AudioClip::DropChunk() const {
    if (pending_.valid()) {
        // An unfinished clip is left alone, since Made() would wait for it.
        if (Ready()) Made().DropChunk();
        return;
    }
    if (chunk_ == nullptr || !source_.empty()) return;  // a decoded file keeps its only copy
    mixer::Library().FreeChunk(chunk_);
    chunk_ = nullptr;
    chunkGeneration_ = 0;
}

Mix_Chunk* AudioClip::Chunk() const {
    const auto& s = mixer::Get();
    // Tested before the pending clip, so a closed device answers at once without waiting for the
    // future.
    if (!s.open) return nullptr;
    if (pending_.valid()) return Made().Chunk();
    if (silence_) return nullptr;  // nothing to give a device
    if (chunk_ != nullptr && chunkGeneration_ == s.generation) return chunk_;
    // A failure is remembered for its generation, so repeated plays neither retry nor log again; a
    // new generation gets a fresh attempt.
    if (chunkFailed_ && chunkGeneration_ == s.generation) return nullptr;
    if (chunk_ != nullptr) mixer::Library().FreeChunk(chunk_);
    chunk_ = nullptr;
    // Recorded before the attempt, so that a failure is tied to this generation as well.
    chunkGeneration_ = s.generation;
    chunkFailed_ = false;

    if (!source_.empty()) {
        chunk_ = mixer::Library().LoadWAV(source_.string().c_str());
        // The length is only known once the file is decoded, and is measured again after each
        // reload.
        if (chunk_ != nullptr) length_ = ChunkSeconds(*chunk_, s);
    } else if (s.format == AUDIO_F32SYS && s.frequency == sampleRate_ && (s.channels == channels_ || channels_ == 1)) {
        // The usual case (our float mixer at the clip's rate): copied straight into
        // the mixer's buffer, spreading mono over the device's channels. A
        // two-minute tune is ready in a few milliseconds instead of a hundred.
        chunk_ = samples16_.empty() ? FloatChunk(samples_, channels_, s.channels) : FloatChunk(samples16_, channels_, s.channels);
    } else {
        // Everything else is converted by SDL: a 22050 Hz clip on a 44100 Hz device, a device that
        // does not take floats, or stereo samples for a mono device.
        std::vector<std::uint8_t> bytes;
        const bool ok = samples16_.empty()
                            ? Convert(samples_.data(), static_cast<int>(samples_.size() * sizeof(float)), AUDIO_F32SYS,
                                      channels_, sampleRate_, s.format, s.channels, s.frequency, bytes)
                            : Convert(samples16_.data(), static_cast<int>(samples16_.size() * sizeof(std::int16_t)),
                                      AUDIO_S16SYS, channels_, sampleRate_, s.format, s.channels, s.frequency, bytes);
        if (ok) {
            chunk_ = ChunkFromBytes(bytes);
        }
    }
    if (chunk_ == nullptr) {
        chunkFailed_ = true;
        Log::Error("Audio: cannot prepare " + name_ + " for the device: " + SDL_GetError());
    }
    return chunk_;
}

}  // namespace engine
