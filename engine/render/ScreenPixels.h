#pragma once
// Direct access to the software renderer's screen, for what SDL does slowly
// there: a translucent fill of one colour (a popup's dim, a card's shadow, a
// fading face) blends several times faster done here, four pixels at a time.
// Works only on a software renderer drawing to its screen surface; otherwise
// callers fall back to SDL.
#include <SDL.h>

#include <cstdint>

#include "engine/core/Math.h"

namespace engine {

struct TextureImage;
struct TextureMask;

class ScreenPixels {
public:
    // The surface a software renderer draws its screen into (headless), or the
    // window whose surface it is (windowed software renderer).
    static void Attach(SDL_Renderer* renderer, SDL_Surface* surface, SDL_Window* window);
    static void Release(SDL_Renderer* renderer);

    // The screen's pixels (32-bit XRGB), or null when they cannot be reached
    // or drawing coordinates are not the surface's own. Flush SDL before touching them.
    [[nodiscard]] static SDL_Surface* Surface(SDL_Renderer* renderer);
    // Blends color over r (clipped to the renderer's clip rectangle); false
    // when this renderer's pixels cannot be reached (then nothing was drawn).
    static bool BlendFill(SDL_Renderer* renderer, const SDL_Rect& r, Color color);
    // The pixels SDL's copy of a flat tile of color, its alpha modulated by
    // fade (255: not modulated), would give over r: see-through strips match
    // the corners beside them exactly.
    static bool FadedFill(SDL_Renderer* renderer, const SDL_Rect& r, Color color, std::uint8_t fade);
    // The pixels SDL's copy (unscaled) of a texture of one colour with this
    // alpha mask, its alpha modulated by fade, would give: the part of the
    // mask from `from` on, put at dst.
    static bool BlendShape(SDL_Renderer* renderer, const TextureMask& mask, SDL_Point from, const SDL_Rect& dst, Color color,
                           std::uint8_t fade);
    // Copies pixels of an image (stride pixels a row) whose top left lies at
    // origin on the screen into area of the screen, as they are.
    static bool Put(SDL_Renderer* renderer, const std::uint32_t* image, int stride, SDL_Point origin, const SDL_Rect& area);
    // Blends color over the pixels of an image (as Put takes them) into area
    // of the screen: a put back and a fill over it in one pass. Unclipped.
    static bool PutBlended(SDL_Renderer* renderer, const std::uint32_t* image, int stride, const SDL_Rect& area, Color color);
    // The other way round: area of the screen into the image.
    static bool Take(SDL_Renderer* renderer, std::uint32_t* image, int stride, SDL_Point origin, const SDL_Rect& area);
    // A white mask (a text) scaled to dst, nearest pixel, coloured and faded by
    // tint, blended as SDL blends a modulated copy.
    static bool BlendMask(SDL_Renderer* renderer, const TextureMask& mask, const SDL_Rect& dst, Color tint);
    // An image (a texture's pixels) copied to dst, scaled or not, tinted, as
    // SDL's copy of its texture would give it: the same pixels sampled, the
    // same blend, the same clipping.
    static bool BlendImage(SDL_Renderer* renderer, const TextureImage& image, const SDL_Rect& dst, Color tint);
    // Blends color over the pixels whose centres lie between the two radii
    // around (cx, cy) (a disc when inner is 0), row by row.
    static bool BlendRing(SDL_Renderer* renderer, float cx, float cy, float inner, float outer, Color color);
};

}  // namespace engine
