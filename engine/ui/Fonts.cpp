/*
 * Opens fonts on demand and caches them by clamped pixel size and weight. Get starts SDL_ttf if
 * needed, builds the path through File and hands out a raw pointer that the cache keeps owning.
 * CloseAll empties the cache, so pointers obtained earlier must not be used after it.
 */
#include "engine/ui/Fonts.h"

#include <algorithm>
#include <map>
#include <memory>
#include <utility>

#include "engine/core/Log.h"
#include "engine/core/Paths.h"

namespace engine {
namespace {

struct FontCloser {
    void operator()(TTF_Font* f) const {
        if (f != nullptr) TTF_CloseFont(f);
    }
};

struct Library {
    std::map<std::pair<int, bool>, std::unique_ptr<TTF_Font, FontCloser>> fonts;
    bool failedLogged = false;
    ~Library() { fonts.clear(); }
};

Library& Lib() {
    static Library lib;
    return lib;
}

}  // namespace

TTF_Font* Fonts::Get(int pixelSize, bool bold) {
    // Clamping comes before the key is made, so sizes 2 and 4 share one entry.
    pixelSize = std::clamp(pixelSize, 4, 1000);
    Library& lib = Lib();
    const auto key = std::make_pair(pixelSize, bold);
    if (auto it = lib.fonts.find(key); it != lib.fonts.end()) return it->second.get();
    if (TTF_WasInit() == 0 && TTF_Init() != 0) {
        // One flag covers both kinds of failure, so only the first is logged. Failures are not
        // cached: the next call tries again.
        if (!lib.failedLogged) Log::Error(std::string("Fonts: SDL_ttf could not start: ") + TTF_GetError());
        lib.failedLogged = true;
        return nullptr;
    }
    const auto path = File(Paths::ContentDir(), bold);
    TTF_Font* font = TTF_OpenFont(path.string().c_str(), pixelSize);
    if (font == nullptr) {
        if (!lib.failedLogged) Log::Error("Fonts: cannot open " + path.string() + ": " + TTF_GetError());
        lib.failedLogged = true;
        return nullptr;
    }
    TTF_SetFontHinting(font, TTF_HINTING_LIGHT);
    lib.fonts.emplace(key, std::unique_ptr<TTF_Font, FontCloser>(font));
    return font;
}

std::filesystem::path Fonts::File(const std::filesystem::path& contentDir, bool bold) {
    return contentDir / "fonts" / (bold ? "DejaVuSans-Bold.ttf" : "DejaVuSans.ttf");
}

int Fonts::OpenCount() { return static_cast<int>(Lib().fonts.size()); }

void Fonts::CloseAll() { Lib().fonts.clear(); }

}  // namespace engine
