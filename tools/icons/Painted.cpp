/*
 * Renders a caller's drawing callback into an Image. The callback paints on a surface supersample
 * times larger than the icon in each direction, and every block of samples is then averaged into
 * one output pixel. The pixels are read only after the renderer has presented, and the shape cache
 * is released while the renderer still exists.
 */
#include "tools/icons/Painted.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>

#include "engine/render/ShapeCache.h"
#include "engine/render/Painter.h"

namespace tools::icons {

bool RenderPainted(const PaintMark& paint, int size, Image& out, std::string& error, int supersample) {
    const int big = size * supersample;
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, big, big, 32, SDL_PIXELFORMAT_RGBA32);
    if (surface == nullptr) {
        error = SDL_GetError();
        return false;
    }
    SDL_Renderer* renderer = SDL_CreateSoftwareRenderer(surface);
    if (renderer == nullptr) {
        error = SDL_GetError();
        SDL_FreeSurface(surface);
        return false;
    }
    SDL_SetRenderDrawBlendMode(renderer, SDL_BLENDMODE_BLEND);
    SDL_SetRenderDrawColor(renderer, 0, 0, 0, 0);
    // Clearing ignores the blend mode, so this really writes transparent pixels instead of
    // blending nothing over the surface.
    SDL_RenderClear(renderer);
    {
        engine::Painter painter(renderer);
        paint(painter, {big * 0.5f, big * 0.5f}, static_cast<float>(big));
    }
    // SDL may queue draw calls, so this must run before surface->pixels is read.
    SDL_RenderPresent(renderer);

    // Average premultiplied colour over each block, so transparent samples add no colour.
    out = Image{size, std::vector<std::uint8_t>(static_cast<std::size_t>(size) * size * 4)};
    const auto* pixels = static_cast<const std::uint8_t*>(surface->pixels);
    const float n = static_cast<float>(supersample * supersample);
    for (int y = 0; y < size; ++y) {
        for (int x = 0; x < size; ++x) {
            float sum[4] = {0, 0, 0, 0};
            for (int sy = 0; sy < supersample; ++sy) {
                // Rows are stepped by pitch, since a surface may pad them beyond big * 4 bytes.
                const std::uint8_t* row = pixels + static_cast<std::size_t>(y * supersample + sy) * surface->pitch;
                for (int sx = 0; sx < supersample; ++sx) {
                    const std::uint8_t* p = row + static_cast<std::size_t>(x * supersample + sx) * 4;
                    const float a = p[3] / 255.0f;
                    for (int k = 0; k < 3; ++k) sum[k] += p[k] * a;
                    sum[3] += a;
                }
            }
            std::uint8_t* o = &out.rgba[(static_cast<std::size_t>(y) * size + x) * 4];
            const float alpha = sum[3] / n;
            for (int k = 0; k < 3; ++k) {
                // Dividing by the summed alpha undoes the weighting. With one opaque red sample of
                // 255 and three clear ones, red stays 255 and alpha becomes 0.25, stored as 64. A
                // fully clear block would divide by zero, so it gets 0.
                o[k] = static_cast<std::uint8_t>(alpha > 0 ? std::clamp(std::lround(sum[k] / sum[3]), 0L, 255L) : 0);
            }
            o[3] = static_cast<std::uint8_t>(std::clamp(std::lround(alpha * 255.0f), 0L, 255L));
        }
    }
    engine::ShapeCache::Release(renderer);  // a later renderer may reuse its address
    SDL_DestroyRenderer(renderer);
    SDL_FreeSurface(surface);
    return true;
}

}  // namespace tools::icons
