#pragma once
// The pixels of textures made from pictures we keep in memory (painted
// pictures), found again by texture: a copy of one blends straight into the
// software screen from them, where SDL's per-pixel blitters are slow (above
// all when scaling). No copy is made: the owner keeps the pixels alive.
#include <SDL.h>

#include <cstdint>
#include <memory>

namespace engine {

struct TextureImage {
    int width = 0;
    int height = 0;
    int stride = 0;                        // pixels a row
    const std::uint32_t* pixels = nullptr;  // ARGB, straight alpha, as the texture holds them
    std::shared_ptr<const void> owner;      // keeps pixels alive
};

class TextureImages {
public:
    // The texture was made from this surface (32-bit ARGB) and shows its pixels
    // as long as owner lives; other formats are not kept.
    static void Keep(SDL_Texture* texture, const SDL_Surface* surface, std::shared_ptr<const void> owner);
    // Before the texture is destroyed.
    static void Forget(SDL_Texture* texture);
    [[nodiscard]] static std::shared_ptr<const TextureImage> Find(SDL_Texture* texture);
};

}  // namespace engine
