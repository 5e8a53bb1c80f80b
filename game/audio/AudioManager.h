#pragma once
// The one audio component: a music channel playing a playlist (the main theme
// first, then the other tunes shuffled, looping) and an effects channel for
// one-shot sounds. Music and effects each follow a player preference.
#include <functional>
#include <future>
#include <memory>
#include <vector>

#include "engine/audio/AudioChannel.h"
#include "engine/core/Component.h"
#include "game/audio/SoundBank.h"
#include "game/core/SingleInstance.h"

namespace game {

class AudioManager : public engine::Component, public SingleInstance<AudioManager> {
public:
    using Callback = std::function<void()>;


    // Where the clips come from: defaults to the game's synthesised library.
    struct Clips {
        std::shared_future<Clip> mainTheme;
        std::vector<std::shared_future<Clip>> music;
        Clip touchSound;
        Clip moneySound;
    };
    void SetClips(Clips clips) { clips_ = std::move(clips); }

    void Awake() override;
    void Update() override;
    void OnDestroy() override;

    void Initialize(bool autoPlay);
    void SetMusicEnabled(bool enabled);
    [[nodiscard]] bool MusicEnabled() const { return musicEnabled; }
    void SetSoundsEnabled(bool enabled) { soundsEnabled = enabled; }
    [[nodiscard]] bool SoundsEnabled() const { return soundsEnabled; }

    void PlayEffect(const Clip& clip, float volume);
    void PlayTouchSound(float volume) { PlayEffect(clips_.touchSound, volume); }
    void PlayMoneySound(float volume) { PlayEffect(clips_.moneySound, volume); }

    void PauseMusic(Callback callback);
    void ResumeMusic();
    [[nodiscard]] bool IsPlaying() const { return playing; }
    void PlayAt(int index);
    void PlayNextClip();
    void Play();
    void Pause();
    void Stop();

    [[nodiscard]] engine::AudioChannel& MusicChannel() { return musicAudioSource; }
    [[nodiscard]] engine::AudioChannel& EffectsChannel() { return effectsAudioSource; }
    [[nodiscard]] int PlaylistIndex() const { return playlistIndex; }
    [[nodiscard]] const std::vector<std::shared_future<Clip>>& Playlist() const { return playlist; }
    [[nodiscard]] float FadeDuration() const { return fadeDuration; }
    void SetFadeDuration(float seconds) { fadeDuration = seconds; }

    // The music channel's configured volume, the target of fade-ins.
    static constexpr float MusicVolume = 0.55f;

private:
    engine::Routine FadeOut(Callback callback);
    engine::Routine FadeIn();
    void StopFades();
    // Puts tune on the music channel and frees the mixer's copy of the one before.
    void SwitchTune(const Clip& tune);


    Clips clips_;
    int pendingIndex = -1;  // a playlist entry waiting for its tune to be made
    engine::AudioChannel musicAudioSource;
    engine::AudioChannel effectsAudioSource;
    float fadeDuration = 1.0f;
    std::vector<std::shared_future<Clip>> playlist;
    bool playing = false;
    bool musicEnabled = true;
    bool soundsEnabled = true;
    int playlistIndex = 0;
    float initialMusicVolume = MusicVolume;
    engine::RoutineHandle fade_;
};

}  // namespace game
