/*
 * Wraps the image's own pixels in an SDL surface, without copying them, and passes that to the
 * engine's PNG writer, whose empty error text is taken as success.
 */
#include "tools/icons/Image.h"

#include <SDL.h>

#include "engine/render/PngFile.h"

namespace tools::icons {

bool WritePng(const Image& image, const std::string& file, std::string& error) {
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormatFrom(
        const_cast<std::uint8_t*>(image.rgba.data()), image.size, image.size, 32, image.size * 4, SDL_PIXELFORMAT_RGBA32);
    if (surface == nullptr) {
        error = SDL_GetError();
        return false;
    }
    error = engine::WritePng(surface, file);
    const bool ok = error.empty();
    SDL_FreeSurface(surface);
    return ok;
}

}  // namespace tools::icons
