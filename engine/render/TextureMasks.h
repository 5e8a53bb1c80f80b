#pragma once
// The coverage of white textures we made from pictures in memory (texts),
// kept beside them as one byte a pixel: a scaled or fading copy of one is
// blended straight into the software screen from its mask, where SDL's
// scaled, modulated copy is slow.
#include <SDL.h>

#include <cstdint>
#include <memory>
#include <vector>

namespace engine {

struct TextureMask {
    int width = 0;
    int height = 0;
    std::vector<std::uint8_t> alpha;
};

class TextureMasks {
public:
    // Keeps the mask of the texture made from this surface, when the surface is
    // 32-bit ARGB and white wherever it is not transparent.
    static void Keep(SDL_Texture* texture, const SDL_Surface* surface);
    // Before the texture is destroyed.
    static void Forget(SDL_Texture* texture);
    [[nodiscard]] static std::shared_ptr<const TextureMask> Find(SDL_Texture* texture);
};

}  // namespace engine
