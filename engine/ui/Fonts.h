#pragma once
// The bundled fonts, one TTF_Font per pixel size and weight: changing a
// font's size would clear its glyph cache, so sizes are never shared.
#include <SDL_ttf.h>

#include <filesystem>

namespace engine {

class Fonts {
public:
    // Null (logged once) when the font cannot be opened.
    [[nodiscard]] static TTF_Font* Get(int pixelSize, bool bold);
    // The font file inside a content folder.
    [[nodiscard]] static std::filesystem::path File(const std::filesystem::path& contentDir, bool bold);
    [[nodiscard]] static int OpenCount();
    // Closes every font (tests; the process end does it too).
    static void CloseAll();
};

}  // namespace engine
