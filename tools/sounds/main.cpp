// laneloop-sounds: writes the game's synthesised effects and tunes as WAV files,
// to listen to them outside the game.
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <string>

#include "engine/audio/AudioClip.h"
#include "game/audio/SoundBank.h"

namespace {

// Emits the low byte first whatever the host's byte order, as WAV requires: 0x1234 goes out as 34
// 12. Put32 builds on this by sending the low half before the high half.
void Put16(std::ofstream& out, std::uint16_t v) { out.put(static_cast<char>(v & 0xFF)).put(static_cast<char>(v >> 8)); }
void Put32(std::ofstream& out, std::uint32_t v) {
    Put16(out, static_cast<std::uint16_t>(v & 0xFFFF));
    Put16(out, static_cast<std::uint16_t>(v >> 16));
}

// Returns false when the file can't be opened or when a write failed along the way; the stream
// remembers an earlier failure, so one test at the end is enough.
bool WriteWav(const std::filesystem::path& path, const engine::AudioClip& clip) {
    std::ofstream out(path, std::ios::binary);
    if (!out) return false;
    const auto& s = clip.Samples();
    const auto channels = static_cast<std::uint16_t>(clip.Channels());
    const auto rate = static_cast<std::uint32_t>(clip.SampleRate());
    const auto bytes = static_cast<std::uint32_t>(s.size() * 2);
    out.write("RIFF", 4);
    // The RIFF size leaves out its own first 8 bytes: 1000 samples give 2000 data bytes, so 2036
    // is stored and the file is 2044 bytes long.
    Put32(out, 36 + bytes);
    out.write("WAVEfmt ", 8);
    Put32(out, 16);
    Put16(out, 1);
    Put16(out, channels);
    Put32(out, rate);
    Put32(out, rate * channels * 2);
    Put16(out, static_cast<std::uint16_t>(channels * 2));
    Put16(out, 16);
    out.write("data", 4);
    Put32(out, bytes);
    for (float v : s) {
        // Without the clamp a sample of 1.5 would scale to 49151 and wrap to a negative 16-bit
        // value, heard as a click.
        const float c = std::fmax(-1.0f, std::fmin(1.0f, v));
        Put16(out, static_cast<std::uint16_t>(static_cast<std::int16_t>(std::lround(c * 32767.0f))));
    }
    return static_cast<bool>(out);
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 3 || std::string(argv[1]) != "export") {
        std::cerr << "Usage: laneloop-sounds export DIR\n";
        return 2;
    }
    const std::filesystem::path dir = argv[2];
    std::error_code ec;
    std::filesystem::create_directories(dir, ec);
    if (ec) {
        std::cerr << "laneloop-sounds: cannot create " << dir << ": " << ec.message() << "\n";
        return 1;
    }
    const game::SoundEffects fx = game::SoundBank::MakeEffects();
    int failures = 0;
    for (const game::Clip& c : {fx.touch, fx.money, fx.brake, fx.crash, fx.point, fx.countdown, fx.go, fx.gameOver}) {
        // A null clip counts as a failure before it is dereferenced, and the loop goes on so the
        // remaining files still get written.
        if (!c || !WriteWav(dir / (c->Name() + ".wav"), *c)) ++failures;
    }
    for (const auto& name : game::SoundBank::TuneNames()) {
        const game::Clip c = game::SoundBank::MakeTune(name);
        std::string file = name;
        // "Night Drive" would become "night-drive". The cast to unsigned char is needed because
        // tolower is undefined for negative char values.
        for (char& ch : file) ch = ch == ' ' ? '-' : static_cast<char>(std::tolower(static_cast<unsigned char>(ch)));
        if (!c || !WriteWav(dir / (file + ".wav"), *c)) ++failures;
    }
    if (failures > 0) {
        std::cerr << "laneloop-sounds: " << failures << " file(s) could not be written\n";
        return 1;
    }
    std::cout << "Wrote the sounds to " << dir.string() << "\n";
    return 0;
}
