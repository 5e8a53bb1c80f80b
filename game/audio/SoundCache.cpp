#include "game/audio/SoundCache.h"

#include <cstdint>
#include <cstring>
#include <system_error>
#include <thread>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/core/Paths.h"
#include "engine/core/SafeFile.h"

namespace game {
namespace {

constexpr char kMagic[8] = {'L', 'L', 'S', 'O', 'U', 'N', 'D', '2'};

struct Header {
    char magic[8];
    std::uint32_t channels;
    std::uint32_t sampleRate;
    std::uint64_t samples;
    std::uint64_t fingerprint;  // of what the sound was made from: a changed tune is made again
};

// File names from our own sound names only: letters and digits, the rest '-'.
std::filesystem::path FileFor(const std::string& name, int sampleRate) {
    std::string safe;
    for (const char c : name) safe += (std::isalnum(static_cast<unsigned char>(c)) != 0) ? c : '-';
    return SoundCache::Folder() / (safe + "-" + std::to_string(sampleRate) + ".f32");
}

}  // namespace

std::filesystem::path SoundCache::Folder() {
    return engine::Paths::CacheDir() / ("sounds-v" + std::to_string(SoundBank::SynthVersion));
}

Clip SoundCache::Load(const std::string& name, int sampleRate) {
    // Ours to keep: a link, a FIFO or an oversized file is never read.
    const engine::FileRead read = engine::SafeFile::Read(FileFor(name, sampleRate), MaxFileBytes, engine::Links::Refuse);
    if (!read.Ok() || read.Bytes.size() < sizeof(Header)) return nullptr;
    Header h{};
    std::memcpy(&h, read.Bytes.data(), sizeof h);
    if (std::memcmp(h.magic, kMagic, sizeof kMagic) != 0 || h.sampleRate != static_cast<std::uint32_t>(sampleRate) ||
        h.fingerprint != SoundBank::Fingerprint(name) ||
        h.channels < 1 || h.channels > 2 || h.samples != (read.Bytes.size() - sizeof h) / sizeof(float) ||
        (read.Bytes.size() - sizeof h) % sizeof(float) != 0) {
        return nullptr;
    }
    std::vector<float> samples(static_cast<std::size_t>(h.samples));
    std::memcpy(samples.data(), read.Bytes.data() + sizeof h, samples.size() * sizeof(float));
    return engine::AudioClip::FromSamples(std::move(samples), static_cast<int>(h.channels), sampleRate, name);
}

bool SoundCache::Save(const std::string& name, int sampleRate, const engine::AudioClip& clip) {
    std::error_code ec;
    std::filesystem::create_directories(Folder(), ec);
    if (ec) return false;
    const auto target = FileFor(name, sampleRate);
    // A name of its own per writer: two processes may make the same sound at once.
    const auto temp = target.string() + ".tmp" + std::to_string(std::hash<std::thread::id>{}(std::this_thread::get_id()));
    {
        std::string error;
        engine::UniqueFd out = engine::SafeFile::CreateFresh(temp, error);
        if (!out.Valid()) return false;
        Header h{};
        std::memcpy(h.magic, kMagic, sizeof kMagic);
        h.channels = static_cast<std::uint32_t>(clip.Channels());
        h.sampleRate = static_cast<std::uint32_t>(sampleRate);
        h.samples = clip.Samples().size();
        h.fingerprint = SoundBank::Fingerprint(name);
        const bool written =
            engine::SafeFile::WriteAll(out.Get(), {reinterpret_cast<const char*>(&h), sizeof h}, temp, error) &&
            engine::SafeFile::WriteAll(out.Get(),
                                       {reinterpret_cast<const char*>(clip.Samples().data()),
                                        clip.Samples().size() * sizeof(float)},
                                       temp, error) &&
            out.Close() == 0;
        if (!written) {
            out.Reset();
            std::filesystem::remove(temp, ec);
            return false;
        }
    }
    std::filesystem::rename(temp, target, ec);
    if (ec) std::filesystem::remove(temp, ec);
    return !ec;
}

}  // namespace game
