#pragma once
// A headless display of the software renderer (no window, the dummy video driver).
#include <SDL.h>

#include <cstdlib>
#include <memory>

#include "engine/render/Display.h"

namespace testsupport {

inline std::unique_ptr<engine::Display> HeadlessDisplay(int width, int height) {
    setenv("SDL_VIDEODRIVER", "dummy", 0);
    if (SDL_WasInit(SDL_INIT_VIDEO) == 0) SDL_Init(SDL_INIT_VIDEO);
    engine::DisplaySettings s;
    s.headless = true;
    s.width = width;
    s.height = height;
    return engine::Display::Create(s);
}

}  // namespace testsupport
