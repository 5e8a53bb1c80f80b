#pragma once
// Shared pieces of the audio tests: a fake clock for silent playback, log
// capture, and clips made on the spot.
#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioDevice.h"
#include "engine/core/Log.h"

namespace audiotest {

struct FakeClock {
    double now = 1000.0;
    void Install() {
        engine::AudioDevice::SetClock([this] { return now; });
    }
};

struct LogCapture {
    std::vector<std::pair<engine::LogLevel, std::string>> lines;
    engine::Log::Sink previous;
    LogCapture() {
        previous = engine::Log::SetSink([this](engine::LogLevel level, std::string_view text) {
            lines.emplace_back(level, std::string(text));
        });
    }
    ~LogCapture() { engine::Log::SetSink(std::move(previous)); }
    int Count(engine::LogLevel level) const {
        int n = 0;
        for (const auto& l : lines) n += l.first == level ? 1 : 0;
        return n;
    }
};

// A mono clip of the given length (a quiet 440 Hz tone).
std::shared_ptr<engine::AudioClip> ToneClip(double seconds, int rate = 22050);

// Writes a 16-bit mono PCM WAV file.
void WriteWav(const std::filesystem::path& path, const std::vector<std::int16_t>& samples, int rate);

std::filesystem::path TempDir(const std::string& name);

}  // namespace audiotest
