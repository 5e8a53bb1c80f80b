// laneloop-sounds: writes the game's synthesised effects and tunes as WAV files
// to listen to outside the game, reports their levels (peak, DC offset,
// loudness, length, time to make), and measures a WAV file such as a captured mix.
#include <chrono>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <iostream>
#include <string>

#include "engine/audio/AudioClip.h"
#include "engine/audio/Loudness.h"
#include "engine/audio/WavWriter.h"
#include "game/audio/SoundBank.h"

namespace {

// Returns 2 so that main can hand it straight on as the exit status, distinct from the 1 of a
// command that ran and failed.
int Usage() {
    std::cerr << "Usage: laneloop-sounds export DIR     write every effect and tune as a WAV file\n"
                 "       laneloop-sounds report         levels, length and making time of every sound\n"
                 "       laneloop-sounds measure FILE   levels and clipped samples of a WAV file (e.g. a captured mix)\n";
    return 2;
}

// Lower-cases the name and turns spaces into hyphens, so "Car Horn" becomes "car-horn.wav". Names
// that differ just in case or in space against hyphen would end up in the same file. The cast to
// unsigned char matters because std::tolower is undefined for negative char values.
std::string FileName(const std::string& name) {
    std::string file = name;
    for (char& ch : file) ch = ch == ' ' ? '-' : static_cast<char>(std::tolower(static_cast<unsigned char>(ch)));
    return file + ".wav";
}

// Every effect, then every tune, with the milliseconds it took to make.
template <typename Visit>
void EachSound(Visit visit) {
    // The clock is read again before visit runs, so the time spent printing or writing a file is
    // not part of ms. The clip is a local here: visit gets a reference that ends with the call.
    auto timed = [&](const std::string& name, bool tune, auto make) {
        const auto started = std::chrono::steady_clock::now();
        const game::Clip clip = make();
        const double ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - started).count();
        visit(name, tune, clip, ms);
    };
    for (const auto& name : game::SoundBank::EffectNames()) timed(name, false, [&] { return game::SoundBank::MakeEffect(name); });
    for (const auto& name : game::SoundBank::TuneNames()) timed(name, true, [&] { return game::SoundBank::MakeTune(name); });
}

// The widths match the header lines in Report and Measure, so change them together. A negative ms
// drops the last column.
void PrintLevels(const char* label, const engine::SoundLevels& l, double seconds, double ms) {
    std::printf("%-16s %8.2f %7.3f %+8.4f %8.1f %8lld", label, seconds, static_cast<double>(l.peak),
                static_cast<double>(l.dcOffset), static_cast<double>(l.loudness), l.clipped);
    if (ms >= 0.0) std::printf(" %9.1f", ms);
    std::printf("\n");
}

int Export(const std::filesystem::path& dir) {
    std::error_code ec;
    std::filesystem::create_directories(dir, ec);
    if (ec) {
        std::cerr << "laneloop-sounds: cannot create " << dir << ": " << ec.message() << "\n";
        return 1;
    }
    // A failed sound is counted rather than ending the run, so one export names all the sounds
    // that went wrong.
    int failures = 0;
    EachSound([&](const std::string& name, bool, const game::Clip& c, double) {
        std::string error;
        // The null test has to come first, since the call after it dereferences the clip. For a
        // null clip error is still empty, hence the separate "not made" text.
        if (!c || !engine::WavWriter::Write(dir / FileName(name), c->FloatSamples(), c->Channels(), c->SampleRate(), &error)) {
            std::cerr << "laneloop-sounds: " << name << ": " << (c ? error : "not made") << "\n";
            ++failures;
        }
    });
    if (failures > 0) {
        std::cerr << "laneloop-sounds: " << failures << " file(s) could not be written\n";
        return 1;
    }
    std::cout << "Wrote the sounds to " << dir.string() << "\n";
    return 0;
}

int Report() {
    std::printf("%-16s %8s %7s %8s %8s %8s %9s\n", "sound", "seconds", "peak", "dc", "loudness", "clipped", "make ms");
    int failures = 0;
    // A missing clip still gets a line in the table and makes the exit status 1, but the other
    // sounds are measured all the same.
    EachSound([&](const std::string& name, bool, const game::Clip& c, double ms) {
        if (!c) {
            std::printf("%-16s not made\n", name.c_str());
            ++failures;
            return;
        }
        PrintLevels(name.c_str(), engine::MeasureLevels(c->FloatSamples(), c->Channels(), c->SampleRate()), c->Length(), ms);
    });
    std::printf("(loudness: dB, LUFS-like, loudest 400 ms; effects aim at %.0f)\n",
                static_cast<double>(game::SoundBank::EffectLoudness));
    return failures > 0 ? 1 : 0;
}

int Measure(const std::filesystem::path& file) {
    const auto clip = engine::AudioClip::FromFile(file);
    // A file that loads but holds no samples is refused too, as there would be nothing to measure.
    if (!clip || clip->Samples().empty()) {
        std::cerr << "laneloop-sounds: cannot read " << file << " as a WAV file\n";
        return 1;
    }
    // FromFile clamps to [-1, 1]: a sample at full scale counts as clipped.
    std::printf("%-16s %8s %7s %8s %8s %8s\n", "file", "seconds", "peak", "dc", "loudness", "clipped");
    // Nothing was synthesised here, so -1.0 leaves out the making time, which this header does not
    // have either.
    PrintLevels(file.filename().string().c_str(), engine::MeasureLevels(clip->Samples(), clip->Channels(), clip->SampleRate()),
                clip->Length(), -1.0);
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    // argv[1] is read only when argc shows it is there. The exact counts below send a missing or
    // surplus argument to Usage.
    const std::string command = argc >= 2 ? argv[1] : "";
    if (command == "export" && argc == 3) return Export(argv[2]);
    if (command == "report" && argc == 2) return Report();
    if (command == "measure" && argc == 3) return Measure(argv[2]);
    return Usage();
}
