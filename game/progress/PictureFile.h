#pragma once
// A painted picture kept as a file in the cache folder, so a later start
// reads its pixels instead of painting them again. The file says its size
// and the painting's version and carries a checksum: a file of another size
// or version, cut short, damaged or not ours reads as nothing.
#include <SDL.h>

#include <cstddef>
#include <cstdint>
#include <filesystem>

namespace game {

class PictureFile {
public:
    // Room for a 2048×2048 picture and its header.
    static constexpr std::size_t MaxFileBytes = std::size_t{16} << 20;

    // A new ARGB8888 surface (caller frees) with the kept pixels, or null.
    [[nodiscard]] static SDL_Surface* Load(const std::filesystem::path& file, int width, int height, std::uint32_t version);
    // Keeps an ARGB8888 surface; a write that fails leaves the old file or none.
    static bool Save(const std::filesystem::path& file, const SDL_Surface& surface, std::uint32_t version);
};

}  // namespace game
