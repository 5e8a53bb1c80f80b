#pragma once
// The one long sound the mixer reads a block at a time instead of holding a
// float copy of it whole: a 16-bit clip turned into the device's float samples
// as it plays, through the mixer's music hook. A tune is thus never copied on
// the main thread and costs its 16-bit samples only.
// Start, Stop, pause and volume come from the main thread; Fill runs on the
// audio thread. Both take one short lock: Fill holds it for one block's
// conversion, the main thread for a few assignments. Nothing is allocated or
// freed under it.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <mutex>

namespace engine {

class AudioClip;

class MusicStream {
public:
    explicit MusicStream(int deviceChannels) : deviceChannels_(deviceChannels) {}

    // Whether clip can be streamed to a device of this rate (16-bit, same rate,
    // mono or the device's channel count).
    bool Accepts(const AudioClip& clip, int deviceRate) const;

    // Plays clip from its start in place of whatever streamed; returns the
    // voice's token (never 0). Older tokens are over.
    std::uint64_t Start(std::shared_ptr<const AudioClip> clip, bool loop, float volume);
    void Stop(std::uint64_t token);
    void SetPaused(std::uint64_t token, bool paused);
    void SetVolume(std::uint64_t token, float volume);
    // Started with this token, not stopped, replaced or run to its end (paused counts).
    bool Sounding(std::uint64_t token) const;

    // Writes frames of the device's float samples (silence when nothing plays).
    // A volume change is eased across the block, so a fade has no steps.
    void Fill(float* out, std::size_t frames);
    // The mixer's music hook: stream holds len bytes of float samples.
    static void Hook(void* self, unsigned char* stream, int len);

private:
    std::shared_ptr<const AudioClip> Replace(std::shared_ptr<const AudioClip> clip);

    const int deviceChannels_;
    mutable std::mutex mutex_;
    std::shared_ptr<const AudioClip> clip_;  // kept alive here while the audio thread reads it
    const std::int16_t* samples_ = nullptr;
    std::size_t frames_ = 0;
    std::size_t position_ = 0;  // next frame to play
    int clipChannels_ = 1;
    bool loop_ = false;
    bool paused_ = false;
    float volume_ = 1.0f;   // asked
    float applied_ = 1.0f;  // reached at the end of the last block
    std::uint64_t token_ = 0;
    std::uint64_t nextToken_ = 1;
};

}  // namespace engine
