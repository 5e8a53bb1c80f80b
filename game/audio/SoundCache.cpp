#include "game/audio/SoundCache.h"

#include <cstdint>
#include <cstring>
#include <string_view>
#include <system_error>
#include <thread>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/core/Paths.h"
#include "engine/core/SafeFile.h"

namespace game {
namespace {

// 3: the sample format joined the header (tunes are kept as 16-bit); older files are made again.
constexpr char kMagic[8] = {'L', 'L', 'S', 'O', 'U', 'N', 'D', '3'};

struct Header {
    char magic[8];
    std::uint32_t channels;
    std::uint32_t sampleRate;
    std::uint64_t samples;
    std::uint64_t fingerprint;  // of what the sound was made from: a changed tune is made again
    std::uint32_t bitsPerSample;  // 32: float, 16: 16-bit integer
    std::uint32_t reserved;
};

// File names from our own sound names only: letters and digits, the rest '-'.
std::filesystem::path FileFor(const std::string& name, int sampleRate) {
    std::string safe;
    for (const char c : name) safe += (std::isalnum(static_cast<unsigned char>(c)) != 0) ? c : '-';
    return SoundCache::Folder() / (safe + "-" + std::to_string(sampleRate) + ".sound");
}

// Before the sample format was in the header every file was floats under this name.
std::filesystem::path OlderFileFor(const std::string& name, int sampleRate) {
    auto path = FileFor(name, sampleRate);
    return path.replace_extension(".f32");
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
    const std::size_t payload = read.Bytes.size() - sizeof h;
    const std::size_t width = h.bitsPerSample / 8;
    if (std::memcmp(h.magic, kMagic, sizeof kMagic) != 0 || h.sampleRate != static_cast<std::uint32_t>(sampleRate) ||
        h.fingerprint != SoundBank::Fingerprint(name) || h.channels < 1 || h.channels > 2 ||
        (h.bitsPerSample != 16 && h.bitsPerSample != 32) || payload % width != 0 || h.samples != payload / width) {
        return nullptr;
    }
    const char* data = read.Bytes.data() + sizeof h;
    if (h.bitsPerSample == 16) {
        std::vector<std::int16_t> samples(static_cast<std::size_t>(h.samples));
        std::memcpy(samples.data(), data, payload);
        return engine::AudioClip::FromSamples16(std::move(samples), static_cast<int>(h.channels), sampleRate, name);
    }
    std::vector<float> samples(static_cast<std::size_t>(h.samples));
    std::memcpy(samples.data(), data, payload);
    return engine::AudioClip::FromSamples(std::move(samples), static_cast<int>(h.channels), sampleRate, name);
}

Clip SoundCache::LoadOrMake(const std::string& name, int sampleRate, const std::function<Clip()>& make) {
    if (Clip kept = Load(name, sampleRate)) return kept;
    Clip made = make();
    if (made) Save(name, sampleRate, *made);
    return made;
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
        const bool is16 = !clip.Samples16().empty();
        h.samples = is16 ? clip.Samples16().size() : clip.Samples().size();
        h.fingerprint = SoundBank::Fingerprint(name);
        h.bitsPerSample = is16 ? 16 : 32;
        const std::string_view payload =
            is16 ? std::string_view(reinterpret_cast<const char*>(clip.Samples16().data()), h.samples * sizeof(std::int16_t))
                 : std::string_view(reinterpret_cast<const char*>(clip.Samples().data()), h.samples * sizeof(float));
        const bool written =
            engine::SafeFile::WriteAll(out.Get(), {reinterpret_cast<const char*>(&h), sizeof h}, temp, error) &&
            engine::SafeFile::WriteAll(out.Get(), payload, temp, error) && out.Close() == 0;
        if (!written) {
            out.Reset();
            std::filesystem::remove(temp, ec);
            return false;
        }
    }
    std::filesystem::rename(temp, target, ec);
    if (ec) {
        std::filesystem::remove(temp, ec);
        return false;
    }
    std::filesystem::remove(OlderFileFor(name, sampleRate), ec);  // its float copy would only take room
    return true;
}

}  // namespace game
