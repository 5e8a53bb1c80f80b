#pragma once
// What of a software window's screen changed since the window last showed it.
// The present copies only that to the window, and nothing at all after a
// frame that drew nothing. Whatever may have cost the window its picture
// (exposed, shown, restored, resized, a new surface, a render reset), and any
// draw on the screen that cannot be placed, shows it whole at the next present.
// Other renderers (accelerated, headless) are not followed: SDL presents them.
#include <SDL.h>

#include <cstdint>
#include <span>

namespace engine {

class PresentArea {
public:
    enum class Shown { Nothing, Part, Whole };

    // Follows this renderer's window from now on; its first present is whole.
    static void Watch(SDL_Renderer* r, SDL_Window* window);
    static void Release(SDL_Renderer* r);
    [[nodiscard]] static bool Watched(SDL_Renderer* r);

    // A draw on the screen may have touched area.
    static void Add(SDL_Renderer* r, const SDL_Rect& area);
    static void Add(SDL_Renderer* r, std::span<const SDL_Rect> areas);
    // The window must be shown whole at the next present.
    static void Whole(SDL_Renderer* r);

    // Hands the window what changed since the last present (the draws are
    // flushed first); false when this renderer is not followed.
    static bool Present(SDL_Renderer* r);

    // What the last present handed to the window, and where (tests, benchmarks).
    [[nodiscard]] static Shown LastShown(SDL_Renderer* r);
    [[nodiscard]] static std::span<const SDL_Rect> LastRects(SDL_Renderer* r);
    // Presents that handed nothing, part, and pixels handed so far (benchmarks).
    [[nodiscard]] static std::uint64_t NothingPresents(SDL_Renderer* r);
    [[nodiscard]] static std::uint64_t PartPresents(SDL_Renderer* r);
    [[nodiscard]] static std::uint64_t PresentedPixels(SDL_Renderer* r);
};

}  // namespace engine
