#pragma once
// PNG writing (screenshots, painted pictures, the tools' sheets) through
// SDL2_image, opened when the first PNG is written rather than at start: it
// brings TIFF, WebP, JPEG and more, none of which a start needs.
#include <SDL_image.h>

#include <string>

#include "engine/core/SharedLibrary.h"

namespace engine {

// The functions of SDL2_image we call, bound all at once.
struct ImageLibrary : LibraryFunctions<ImageLibrary> {
    static constexpr const char* Name = "libSDL2_image-2.0.so.0";
    explicit ImageLibrary(const char* soname = Name);

    decltype(&IMG_SavePNG) save_png = nullptr;
};

// Writes surface to file as PNG. Empty when written, else why not (naming
// the file, and the library when it is missing).
[[nodiscard]] std::string WritePng(SDL_Surface* surface, const std::string& file);
[[nodiscard]] std::string WritePngWith(const ImageLibrary& image, SDL_Surface* surface, const std::string& file);

}  // namespace engine
