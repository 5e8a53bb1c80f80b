#pragma once
// A sound: loaded from a file or made in memory from float samples (most of
// our sounds are synthesised). Clips are shared: channels hold them by
// shared_ptr, so a clip outlives every channel still playing it.
#include <cstdint>
#include <filesystem>
#include <future>
#include <memory>
#include <string>
#include <vector>

struct Mix_Chunk;

namespace engine {

class AudioClip {
public:
    // Interleaved samples in [-1, 1] (others are clamped); 1 or 2 channels,
    // 8000..192000 Hz. Null and a logged error on bad arguments.
    static std::shared_ptr<AudioClip> FromSamples(std::vector<float> samples, int channels, int sampleRate,
                                                  std::string name = {});
    // WAV always; other formats SDL_mixer decodes (OGG ...) need an open device
    // to know their length: while silent their length reads 0. Null and a
    // logged error when the file is missing or cannot be decoded.
    static std::shared_ptr<AudioClip> FromFile(const std::filesystem::path& path);
    // Silence of a length, with no samples: the stand-in of a sound nobody
    // will hear (a silent run), so that it still times like one.
    static std::shared_ptr<AudioClip> Silence(double seconds, std::string name = {});
    // A clip a worker is still making: the first use waits for it.
    static std::shared_ptr<AudioClip> Pending(std::string name, std::shared_future<std::shared_ptr<const AudioClip>> made);

    ~AudioClip();
    AudioClip(const AudioClip&) = delete;
    AudioClip& operator=(const AudioClip&) = delete;

    const std::string& Name() const { return name_; }
    double Length() const;  // seconds
    int Channels() const { return Made().channels_; }
    int SampleRate() const { return Made().sampleRate_; }
    // Interleaved samples of a clip made in memory (empty for decoded files).
    const std::vector<float>& Samples() const { return Made().samples_; }
    // False while a pending clip's worker has not finished.
    [[nodiscard]] bool Ready() const;

    // The mixer's copy for the open device, made on first use; null while silent.
    Mix_Chunk* Chunk() const;
    // Frees the mixer's copy (it is made again when next played), halting any
    // voice still playing it: for long clips that are done with for a while,
    // such as a tune the music has moved on from.
    void DropChunk() const;

private:
    AudioClip() = default;
    // This clip, or what a pending one became (an empty clip if its worker failed).
    const AudioClip& Made() const;

    std::string name_;
    std::vector<float> samples_;    // kept so a later device (or another format) can be fed
    std::filesystem::path source_;  // for files the mixer decodes itself
    int channels_ = 1;
    int sampleRate_ = 44100;
    mutable double length_ = 0.0;
    mutable Mix_Chunk* chunk_ = nullptr;
    mutable std::uint64_t chunkGeneration_ = 0;
    mutable bool chunkFailed_ = false;
    std::shared_future<std::shared_ptr<const AudioClip>> pending_;
    bool silence_ = false;
};

}  // namespace engine
