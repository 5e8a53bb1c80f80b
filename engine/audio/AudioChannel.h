#pragma once
// A sound source: one clip played, paused and stopped at a volume, plus any
// number of overlapping one-shot sounds scaled by the same volume. Works the
// same with and without an audio device. Main thread only. A 16-bit clip set
// as the channel's clip plays through the mixer's one music stream: the last
// channel to play such a clip has it.
#include <cstdint>
#include <memory>
#include <vector>

namespace engine {

class AudioClip;

class AudioChannel {
public:
    AudioChannel() = default;
    ~AudioChannel();  // ends its sounds
    AudioChannel(const AudioChannel&) = delete;
    AudioChannel& operator=(const AudioChannel&) = delete;

    // Changing the clip stops what the channel was playing (not its one-shots).
    void SetClip(std::shared_ptr<const AudioClip> clip);
    const std::shared_ptr<const AudioClip>& Clip() const { return clip_; }

    // 0..1; values outside are clamped, NaN reads as 0. Applies at once to every sound
    // of the channel. Reads back exactly what was set, so fades can step it.
    void SetVolume(float volume);
    float Volume() const { return volume_; }

    void SetLoop(bool loop) { loop_ = loop; }
    bool Loop() const { return loop_; }

    void Play();     // the clip from its start (also when paused or playing)
    void Pause();    // the clip and the one-shots; UnPause goes on where it was
    void UnPause();
    void Stop();     // the clip and the one-shots
    bool IsPlaying() const;  // the clip is sounding: not paused, not ended
    bool IsPaused() const;

    // Plays clip once over whatever plays; volume 0..1 (clamped) times Volume().
    void PlayOneShot(std::shared_ptr<const AudioClip> clip, float volume = 1.0f);
    int OneShotsPlaying() const;  // still to be heard, paused ones included

private:
    struct Voice {
        std::shared_ptr<const AudioClip> clip;
        float scale = 1.0f;
        bool loop = false;
        std::uint64_t generation = 0;
        int mixerChannel = -1;  // -1: timed by the clock (silent) or streamed
        std::uint64_t token = 0;
        bool streamed = false;  // the music stream's voice (token is the stream's)
        double startedAt = 0.0;
        double pausedElapsed = 0.0;
        bool paused = false;

        bool Alive() const;
        bool Paused() const;
        void Pause();
        void Resume();
        void Halt();
        void ApplyVolume(float channelVolume) const;
    };

    // The channel's own clip streams when it can (16-bit, the device's rate); one-shots never do.
    Voice Start(std::shared_ptr<const AudioClip> clip, float scale, bool loop, bool mayStream) const;
    void Prune();

    std::shared_ptr<const AudioClip> clip_;
    float volume_ = 1.0f;
    bool loop_ = false;
    bool hasMain_ = false;
    Voice main_;
    std::vector<Voice> oneShots_;
};

}  // namespace engine
