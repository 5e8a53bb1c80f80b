/*
 * Generates input for the audio tests: a sine clip computed in memory, a WAV file written field by
 * field, and a scratch folder.
 */
#include "AudioTestSupport.h"

#include <cmath>
#include <fstream>
#include <unistd.h>

namespace audiotest {

std::shared_ptr<engine::AudioClip> ToneClip(double seconds, int rate) {
    // Rounding keeps a product that lands just under a whole number from losing a sample.
    std::vector<float> s(static_cast<std::size_t>(std::lround(seconds * rate)));
    for (std::size_t i = 0; i < s.size(); ++i) {
        s[i] = 0.2f * std::sin(2.0f * 3.14159265f * 440.0f * static_cast<float>(i) / static_cast<float>(rate));
    }
    return engine::AudioClip::FromSamples(std::move(s), 1, rate, "tone");
}

void WriteWav(const std::filesystem::path& path, const std::vector<std::int16_t>& samples, int rate) {
    std::ofstream out(path, std::ios::binary);
    // Writes the bytes in host order, which matches WAV's little-endian fields on a little-endian
    // machine.
    auto u32 = [&](std::uint32_t v) { out.write(reinterpret_cast<const char*>(&v), 4); };
    auto u16 = [&](std::uint16_t v) { out.write(reinterpret_cast<const char*>(&v), 2); };
    const auto dataBytes = static_cast<std::uint32_t>(samples.size() * 2);
    out.write("RIFF", 4);
    // 36 is what follows this field before the samples: 4 for WAVE, 24 for the format chunk and 8
    // for the data header.
    u32(36 + dataBytes);
    out.write("WAVEfmt ", 8);
    u32(16);
    u16(1);  // PCM
    u16(1);  // mono
    u32(static_cast<std::uint32_t>(rate));
    u32(static_cast<std::uint32_t>(rate) * 2);
    u16(2);
    u16(16);
    out.write("data", 4);
    u32(dataBytes);
    out.write(reinterpret_cast<const char*>(samples.data()), static_cast<std::streamsize>(dataBytes));
}

std::filesystem::path TempDir(const std::string& name) {
    // The process id keeps test programs running side by side out of each other's folder.
    auto dir = std::filesystem::temp_directory_path() / ("laneloop_" + name + "_" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir);
    return dir;
}

}  // namespace audiotest
