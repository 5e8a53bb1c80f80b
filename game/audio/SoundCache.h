#pragma once
// Synthesised sounds kept in the user's cache folder, so a later start reads
// them instead of making them again. The folder is named for the
// synthesiser's version: a changed synthesiser never reads an old sound.
#include <cstddef>
#include <filesystem>
#include <functional>
#include <string>

#include "game/audio/SoundBank.h"

namespace game {

class SoundCache {
public:
    // The longest synthesised sound is a tune: a little over two minutes of 16-bit mono (~12 MB).
    static constexpr std::size_t MaxFileBytes = std::size_t{64} << 20;
    // <cache folder>/sounds-v<version>.
    [[nodiscard]] static std::filesystem::path Folder();
    // The kept sound of this name at this rate, or null (none, or unreadable).
    [[nodiscard]] static Clip Load(const std::string& name, int sampleRate);
    // Keeps it (as floats or 16-bit, as the clip holds it); a write that fails
    // (or is cut short) leaves no file behind.
    static bool Save(const std::string& name, int sampleRate, const engine::AudioClip& clip);
    // The kept sound, else make() kept for next time (a damaged file is made again).
    [[nodiscard]] static Clip LoadOrMake(const std::string& name, int sampleRate, const std::function<Clip()>& make);
};

}  // namespace game
