/*
 * Plays the music playlist and one-shot effects over two channels. Tunes are shared futures, since
 * they may still be rendering: PlayAt starts a finished one at once and otherwise leaves its index
 * in pendingIndex for Update to pick up. Update also moves on to the next tune when the channel
 * falls silent while playing is still set. Pausing and resuming go through fade routines that
 * write the channel's volume, one at a time through fade_.
 */
#include "game/audio/AudioManager.h"

#include <chrono>

#include "engine/audio/AudioClip.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "game/audio/SoundLibrary.h"
#include "game/core/Tools.h"
#include "game/persistence/PreferencesManager.h"

namespace game {

void AudioManager::Awake() {
    if (!ClaimOrDestroy(*this)) return;
    engine::GameObject::DontDestroyOnLoad(gameObject());
    // The tunes are fetched when music first plays (Initialize): a race alone never makes them.
    if (!clips_.touchSound) clips_.touchSound = SoundLibrary::Effects().touch;
    if (!clips_.moneySound) clips_.moneySound = SoundLibrary::Effects().money;
    musicAudioSource.SetVolume(MusicVolume);
    // Kept as the level FadeIn climbs back to after a fade has taken the channel to zero.
    initialMusicVolume = musicAudioSource.Volume();
    playlist.clear();
    musicEnabled = PreferencesManager::MusicEnabled();
    soundsEnabled = PreferencesManager::SoundsEnabled();
}

void AudioManager::OnDestroy() {
    Release(*this);
}

void AudioManager::Update() {
    if (pendingIndex >= 0) {
        // A tune still in the making starts as soon as it is ready; the frame never waits for it.
        const auto& tune = playlist[static_cast<std::size_t>(pendingIndex)];
        // A pause leaves pendingIndex in place but clears playing, so a tune that gets ready
        // meanwhile waits here until Play sets the flag again.
        if (playing && tune.wait_for(std::chrono::seconds(0)) == std::future_status::ready) {
            SwitchTune(tune.get());
            pendingIndex = -1;
            if (musicAudioSource.Clip() != nullptr) musicAudioSource.Play();
        }
        return;
    }
    if (playing && !musicAudioSource.IsPlaying() && !musicAudioSource.IsPaused()) PlayNextClip();
}

void AudioManager::Initialize(bool autoPlay) {
    // A call while music plays leaves the running playlist alone instead of shuffling it again.
    if (!musicEnabled || playing) return;
    if (!clips_.mainTheme.valid()) {
        const auto& tunes = SoundLibrary::Tunes();
        if (!tunes.empty()) clips_.mainTheme = tunes.front();
        // The first tune is the main theme and stays out of the shuffle; an empty list copies
        // nothing, as begin() + 1 would run past its end.
        clips_.music.assign(tunes.begin() + (tunes.empty() ? 0 : 1), tunes.end());
    }
    const auto shuffled = Tools::Randomize(clips_.music);
    playlist.clear();
    if (clips_.mainTheme.valid()) playlist.push_back(clips_.mainTheme);
    playlist.insert(playlist.end(), shuffled.begin(), shuffled.end());
    if (autoPlay) PlayAt(0);
}

void AudioManager::SetMusicEnabled(bool enabled) {
    musicEnabled = enabled;
    if (enabled) {
        Initialize(true);
    } else {
        Stop();
    }
}

void AudioManager::PlayEffect(const Clip& clip, float volume) {
    if (!soundsEnabled || !clip) return;
    effectsAudioSource.PlayOneShot(clip, volume);
}

// With a callback the fade ends in a pause that ResumeMusic can pick up; without one it ends in a
// full stop. When nothing is playing, the callback runs at once.
void AudioManager::PauseMusic(Callback callback) {
    if (musicAudioSource.IsPlaying() && gameObject().ActiveInHierarchy()) {
        StopFades();
        fade_ = StartRoutine(FadeOut(std::move(callback)));
    } else if (callback) {
        callback();
    }
}

void AudioManager::ResumeMusic() {
    if (musicEnabled && !musicAudioSource.IsPlaying() && gameObject().ActiveInHierarchy()) {
        StopFades();
        fade_ = StartRoutine(FadeIn());
    }
}

void AudioManager::StopFades() { StopRoutine(fade_); }

// Fades use real time: a fade must end even while the race is paused.
engine::Routine AudioManager::FadeOut(Callback callback) {
    const float startVolume = musicAudioSource.Volume();
    while (musicAudioSource.Volume() > 0.0f) {
        // Each step is a share of the starting volume, so the fade takes fadeDuration from any
        // level: from 0.55 over 1 s, a 0.1 s frame takes off 0.055.
        musicAudioSource.SetVolume(musicAudioSource.Volume() -
                                   startVolume * engine::Time::UnscaledDeltaTime() / fadeDuration);
        co_await engine::NextFrame();
    }
    if (callback) {
        Pause();
        callback();
    } else {
        Stop();
    }
}

engine::Routine AudioManager::FadeIn() {
    musicAudioSource.SetVolume(0.0f);
    Play();
    while (musicAudioSource.Volume() < initialMusicVolume) {
        // Climbs by 1/fadeDuration per second, capped at the target, so reaching 0.55 with a
        // duration of 1 s takes about 0.55 s.
        musicAudioSource.SetVolume(
            std::min(initialMusicVolume, musicAudioSource.Volume() + engine::Time::UnscaledDeltaTime() / fadeDuration));
        co_await engine::NextFrame();
    }
}

void AudioManager::SwitchTune(const Clip& tune) {
    const Clip previous = musicAudioSource.Clip();
    musicAudioSource.SetClip(tune);
    // Two minutes in the mixer's format are tens of megabytes: keep only the playing tune's.
    if (previous && previous != tune) previous->DropChunk();
}

void AudioManager::PlayAt(int index) {
    if (index < 0 || index >= static_cast<int>(playlist.size())) return;
    const auto& tune = playlist[static_cast<std::size_t>(index)];
    // A wait of zero seconds only polls the future, so get() below never blocks the frame.
    if (tune.wait_for(std::chrono::seconds(0)) != std::future_status::ready) {
        musicAudioSource.Stop();
        SwitchTune(nullptr);
        pendingIndex = index;
        playing = true;
        return;
    }
    pendingIndex = -1;
    SwitchTune(tune.get());
    Play();
}

void AudioManager::PlayNextClip() {
    if (playlist.empty()) return;
    playlistIndex = (playlistIndex + 1) % static_cast<int>(playlist.size());
    PlayAt(playlistIndex);
}

void AudioManager::Play() {
    playing = true;
    if (pendingIndex >= 0) return;  // Update starts it
    if (musicAudioSource.IsPaused()) {
        musicAudioSource.UnPause();
    } else {
        musicAudioSource.Play();
    }
    playing = true;
}

void AudioManager::Pause() {
    musicAudioSource.Pause();
    playing = false;
}

void AudioManager::Stop() {
    StopFades();
    // Forgets a tune still being made, so that it does not start by itself after the stop.
    pendingIndex = -1;
    musicAudioSource.Stop();
    playing = false;
}

}  // namespace game
