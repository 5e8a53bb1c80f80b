/*
 * Binds one SDL2_image function at run time and saves surfaces through it, turning failure into a
 * message for the caller.
 */
#include "engine/render/PngFile.h"

namespace engine {

ImageLibrary::ImageLibrary(const char* soname) : LibraryFunctions(soname) {
    LANELOOP_BIND(library, save_png, IMG_SavePNG);
}

std::string WritePng(SDL_Surface* surface, const std::string& file) {
    return WritePngWith(ImageLibrary::Shared(), surface, file);
}

std::string WritePngWith(const ImageLibrary& image, SDL_Surface* surface, const std::string& file) {
    const std::string cannot = "cannot write " + file + ": ";
    // Checked first, so that save_png is not called when the library reports itself unusable.
    if (!image.library.Usable()) return cannot + image.library.Error();
    if (surface == nullptr) return cannot + "nothing to write";
    if (image.save_png(surface, file.c_str()) != 0) return cannot + SDL_GetError();  // IMG_GetError is SDL's
    return {};
}

}  // namespace engine
