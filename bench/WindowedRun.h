#pragma once
// The scene and shell benchmarks draw headless, or, with LANELOOP_BENCH_WINDOW
// set, on a real window of the X display in DISPLAY (a software one with
// SDL_RENDER_DRIVER=software), presented as the game presents it; with
// LANELOOP_BENCH_PRESENT=whole too, the whole window every frame instead, as
// SDL's own present does: the two side by side tell what presenting costs.
#include <SDL.h>

#include <cstdlib>
#include <cstring>

#include "engine/render/Display.h"

namespace bench {

inline bool Windowed() { return std::getenv("LANELOOP_BENCH_WINDOW") != nullptr; }

inline void Present(engine::Display& display) {
    static const bool whole = [] {
        const char* v = std::getenv("LANELOOP_BENCH_PRESENT");
        return v != nullptr && std::strcmp(v, "whole") == 0;
    }();
    if (whole && display.Window() != nullptr) {
        SDL_RenderPresent(display.Renderer());
    } else {
        display.Present();
    }
}

}  // namespace bench
