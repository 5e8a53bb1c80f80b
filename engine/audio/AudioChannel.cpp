/*
 * Plays each sound as a Voice on one of three routes: the shared music stream, a mixer channel, or
 * the clock alone when it gets neither. Start() picks the route, and the Voice's methods test for
 * it in that same order. Token and generation are noted at the start and tie the Voice to its
 * place in the mixer, so one that has lost that place counts as ended.
 */
#include "engine/audio/AudioChannel.h"

#include <algorithm>
#include <cmath>

#include "engine/audio/AudioClip.h"
#include "engine/audio/MixerLibrary.h"
#include "engine/audio/MixerState.h"
#include "engine/audio/MusicStream.h"
#include "engine/core/Log.h"

namespace engine {
namespace {

// std::clamp would hand NaN back, so it is tested first.
float ClampVolume(float v) { return std::isnan(v) ? 0.0f : std::clamp(v, 0.0f, 1.0f); }

MusicStream* Music() { return mixer::Get().open ? mixer::Get().music.get() : nullptr; }

}  // namespace

// A Voice without a clip, or from another mixer generation, has ended. On the clock, a 2 s clip
// started at 10.0 ends at 12.0, a looping one has no end, and a paused one is judged by the time
// it had played. Length() waits for a pending clip.
bool AudioChannel::Voice::Alive() const {
    if (clip == nullptr || generation != mixer::Get().generation) return false;
    if (streamed) return Music() != nullptr && Music()->Sounding(token);
    if (mixerChannel >= 0) return mixer::Owns(mixerChannel, token) && mixer::Library().Playing(mixerChannel) != 0;
    if (loop) return true;
    const double elapsed = paused ? pausedElapsed : mixer::Now() - startedAt;
    return elapsed < clip->Length();
}

bool AudioChannel::Voice::Paused() const { return paused && Alive(); }

void AudioChannel::Voice::Pause() {
    if (paused || !Alive()) return;
    paused = true;
    if (streamed) {
        Music()->SetPaused(token, true);
    } else if (mixerChannel >= 0) {
        mixer::Library().Pause(mixerChannel);
    } else {
        pausedElapsed = mixer::Now() - startedAt;
    }
}

void AudioChannel::Voice::Resume() {
    if (!paused || !Alive()) return;
    paused = false;
    if (streamed) {
        Music()->SetPaused(token, false);
    } else if (mixerChannel >= 0) {
        mixer::Library().Resume(mixerChannel);
    } else {
        // Moves the start forward so the pause does not count: 0.5 s played and resumed at 20.0
        // gives a start of 19.5.
        startedAt = mixer::Now() - pausedElapsed;
    }
}

void AudioChannel::Voice::Halt() {
    if (streamed && generation == mixer::Get().generation && Music() != nullptr) Music()->Stop(token);
    if (mixerChannel >= 0 && generation == mixer::Get().generation) mixer::Release(mixerChannel, token);
    clip.reset();
}

void AudioChannel::Voice::ApplyVolume(float channelVolume) const {
    if (streamed) {
        if (generation == mixer::Get().generation && Music() != nullptr) Music()->SetVolume(token, ClampVolume(channelVolume * scale));
        return;
    }
    if (mixerChannel < 0 || !mixer::Owns(mixerChannel, token)) return;
    // Channel volume 0.5 times scale 0.5 is 0.25, which is 32 of the mixer's 128 steps.
    mixer::Library().Volume(mixerChannel, static_cast<int>(std::lround(ClampVolume(channelVolume * scale) * MIX_MAX_VOLUME)));
}

AudioChannel::~AudioChannel() { Stop(); }

AudioChannel::Voice AudioChannel::Start(std::shared_ptr<const AudioClip> clip, float scale, bool loop,
                                        bool mayStream) const {
    Voice v;
    v.clip = std::move(clip);
    v.scale = scale;
    v.loop = loop;
    v.generation = mixer::Get().generation;
    v.startedAt = mixer::Now();
    // The stream is asked first, so no chunk is requested here for a clip it accepts.
    MusicStream* music = mayStream ? Music() : nullptr;
    if (music != nullptr && music->Accepts(*v.clip, mixer::Get().frequency)) {
        v.streamed = true;
        v.token = music->Start(v.clip, loop, ClampVolume(volume_ * scale));
    } else if (Mix_Chunk* chunk = v.clip->Chunk(); chunk != nullptr) {
        // With every mixer channel busy the voice goes on timed but unheard.
        v.mixerChannel = mixer::Start(chunk, loop, volume_ * scale, v.token);
    }
    return v;
}

void AudioChannel::Prune() {
    // Paused voices count as alive and stay. Ended ones keep their clip until the next
    // PlayOneShot() or Stop().
    std::erase_if(oneShots_, [](const Voice& v) { return !v.Alive(); });
}

void AudioChannel::SetClip(std::shared_ptr<const AudioClip> clip) {
    // Setting the same clip again leaves it playing.
    if (clip == clip_) return;
    if (hasMain_) main_.Halt();
    hasMain_ = false;
    clip_ = std::move(clip);
}

void AudioChannel::SetVolume(float volume) {
    volume_ = ClampVolume(volume);
    if (hasMain_) main_.ApplyVolume(volume_);
    for (const Voice& v : oneShots_) v.ApplyVolume(volume_);
}

void AudioChannel::Play() {
    // Halting first gives up the old voice's place before Start() asks for one.
    if (hasMain_) main_.Halt();
    hasMain_ = false;
    if (clip_ == nullptr) {
        Log::Warning("Audio: Play on a channel without a clip");
        return;
    }
    main_ = Start(clip_, 1.0f, loop_, true);
    hasMain_ = true;
}

void AudioChannel::Pause() {
    if (hasMain_) main_.Pause();
    for (Voice& v : oneShots_) v.Pause();
}

void AudioChannel::UnPause() {
    if (hasMain_) main_.Resume();
    for (Voice& v : oneShots_) v.Resume();
}

void AudioChannel::Stop() {
    if (hasMain_) main_.Halt();
    hasMain_ = false;
    for (Voice& v : oneShots_) v.Halt();
    oneShots_.clear();
}

// A paused voice is still alive, so the flag needs its own test.
bool AudioChannel::IsPlaying() const { return hasMain_ && !main_.paused && main_.Alive(); }

bool AudioChannel::IsPaused() const { return hasMain_ && main_.Paused(); }

void AudioChannel::PlayOneShot(std::shared_ptr<const AudioClip> clip, float volume) {
    if (clip == nullptr) {
        Log::Warning("Audio: PlayOneShot without a clip");
        return;
    }
    Prune();
    oneShots_.push_back(Start(std::move(clip), ClampVolume(volume), false, false));
}

int AudioChannel::OneShotsPlaying() const {
    return static_cast<int>(std::count_if(oneShots_.begin(), oneShots_.end(), [](const Voice& v) { return v.Alive(); }));
}

}  // namespace engine
