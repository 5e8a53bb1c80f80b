/*
 * Plays one 16-bit clip through the mixer's music hook, converting it to float block by block.
 * Start swaps a clip in and issues a token; Stop, SetPaused and SetVolume compare tokens first, so
 * a caller holding an old one cannot disturb the tune that replaced it. Ask Accepts beforehand,
 * since Fill does not resample and only spreads mono across the device's channels.
 */
#include "engine/audio/MusicStream.h"

#include <algorithm>
#include <cmath>

#include "engine/audio/AudioClip.h"
#include "engine/audio/Pcm16.h"

namespace engine {

bool MusicStream::Accepts(const AudioClip& clip, int deviceRate) const {
    return !clip.Samples16().empty() && clip.SampleRate() == deviceRate &&
           (clip.Channels() == 1 || clip.Channels() == deviceChannels_);
}

std::shared_ptr<const AudioClip> MusicStream::Replace(std::shared_ptr<const AudioClip> clip) {
    // Under the lock: the old clip is handed back so it is freed after it.
    std::swap(clip_, clip);
    // This raw pointer is valid only while clip_ holds the clip, so the two change together under
    // the lock.
    samples_ = clip_ ? clip_->Samples16().data() : nullptr;
    clipChannels_ = clip_ ? clip_->Channels() : 1;
    frames_ = clip_ ? clip_->Samples16().size() / static_cast<std::size_t>(clipChannels_) : 0;
    position_ = 0;
    paused_ = false;
    return clip;
}

std::uint64_t MusicStream::Start(std::shared_ptr<const AudioClip> clip, bool loop, float volume) {
    // Declared outside the locked block, so the old clip's samples are never freed while Fill
    // waits for the mutex.
    std::shared_ptr<const AudioClip> old;
    std::uint64_t token = 0;
    {
        std::lock_guard lock(mutex_);
        old = Replace(std::move(clip));
        loop_ = loop;
        // Setting applied_ too makes a new voice begin at its own volume instead of gliding from
        // the last one's.
        volume_ = applied_ = std::clamp(volume, 0.0f, 1.0f);
        token = token_ = nextToken_++;
    }
    return token;
}

void MusicStream::Stop(std::uint64_t token) {
    std::shared_ptr<const AudioClip> old;  // declared first: freed after the lock is let go
    std::lock_guard lock(mutex_);
    if (token != token_) return;
    old = Replace(nullptr);
    token_ = 0;
}

void MusicStream::SetPaused(std::uint64_t token, bool paused) {
    std::lock_guard lock(mutex_);
    if (token == token_) paused_ = paused;
}

void MusicStream::SetVolume(std::uint64_t token, float volume) {
    std::lock_guard lock(mutex_);
    // std::clamp lets NaN through, so it is turned into silence first.
    if (token == token_) volume_ = std::isnan(volume) ? 0.0f : std::clamp(volume, 0.0f, 1.0f);
}

bool MusicStream::Sounding(std::uint64_t token) const {
    std::lock_guard lock(mutex_);
    return token != 0 && token == token_ && clip_ != nullptr && (loop_ || position_ < frames_);
}

void MusicStream::Fill(float* out, std::size_t frames) {
    const auto channels = static_cast<std::size_t>(deviceChannels_);
    std::fill(out, out + frames * channels, 0.0f);
    std::lock_guard lock(mutex_);
    if (samples_ == nullptr || paused_ || frames_ == 0) return;
    const float from = applied_;
    // Going from 1.0 to 0.5 over 1024 frames steps by about -0.0005, and the f + 1 below lands the
    // last frame on 0.5.
    const float step = (volume_ - from) / static_cast<float>(frames);
    const auto clipChannels = static_cast<std::size_t>(clipChannels_);
    for (std::size_t f = 0; f < frames; ++f) {
        if (position_ >= frames_) {
            // position_ stays at frames_, which is how Sounding sees the end.
            if (!loop_) break;
            position_ = 0;  // wraps inside the block: no gap at the loop point
        }
        const float gain = from + step * static_cast<float>(f + 1);
        const std::int16_t* frame = samples_ + position_ * clipChannels;
        for (std::size_t c = 0; c < channels; ++c) {
            out[f * channels + c] = pcm16::ToFloat(frame[clipChannels == 1 ? 0 : c]) * gain;
        }
        ++position_;
    }
    applied_ = volume_;
}

void MusicStream::Hook(void* self, unsigned char* stream, int len) {
    if (self == nullptr || stream == nullptr || len <= 0) return;
    auto* music = static_cast<MusicStream*>(self);
    const std::size_t frameBytes = sizeof(float) * static_cast<std::size_t>(music->deviceChannels_);
    music->Fill(reinterpret_cast<float*>(stream), static_cast<std::size_t>(len) / frameBytes);
}

}  // namespace engine
