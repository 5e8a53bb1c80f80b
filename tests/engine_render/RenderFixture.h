/*
 * Lets render tests step a world, draw it and inspect single pixels. RenderTest makes a display of
 * the requested size and gives it to a RenderSystem added to the world; Draw renders, Pixel reads
 * a colour back, and ColourIs compares it with the expected one and reports both on a mismatch.
 */
#pragma once
// A headless display and render system on a fresh world, with pixel reads.
#include <SDL.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>

#include "engine/render/Display.h"
#include "engine/render/RenderSystem.h"
#include "tests/support/HeadlessDisplay.h"
#include "tests/support/WorldFixture.h"

namespace rendertest {

inline std::unique_ptr<engine::Display> MakeDisplay(int w, int h) { return testsupport::HeadlessDisplay(w, h); }

inline engine::Color PixelOf(SDL_Renderer* r, int x, int y) {
    Uint32 px = 0;
    const SDL_Rect rect{x, y, 1, 1};
    SDL_RenderReadPixels(r, &rect, SDL_PIXELFORMAT_ARGB8888, &px, 4);
    // The casts keep the low byte of each shift: 0xFF204060 gives 0x20, 0x40, 0x60. Alpha is
    // reported as 255 whatever was read.
    return {static_cast<Uint8>(px >> 16), static_cast<Uint8>(px >> 8), static_cast<Uint8>(px), 255};
}

// Each channel must be within the tolerance by itself; alpha is not compared.
inline bool Near(engine::Color a, engine::Color b, int tolerance = 2) {
    return std::abs(a.r - b.r) <= tolerance && std::abs(a.g - b.g) <= tolerance && std::abs(a.b - b.b) <= tolerance;
}

inline ::testing::AssertionResult ColourIs(engine::Color actual, engine::Color expected, int tolerance = 2) {
    if (Near(actual, expected, tolerance)) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "got (" << int(actual.r) << "," << int(actual.g) << "," << int(actual.b)
                                         << ") expected (" << int(expected.r) << "," << int(expected.g) << ","
                                         << int(expected.b) << ")";
}

class RenderTest : public testsupport::WorldTest {
protected:
    explicit RenderTest(int w = 200, int h = 400) : display(MakeDisplay(w, h)), render(world.AddSystem<engine::RenderSystem>(*display)) {}

    void Draw() { world.Render(); }
    engine::Color Pixel(int x, int y) const { return PixelOf(display->Renderer(), x, y); }

    // Must stay declared before render, whose initialiser dereferences it.
    std::unique_ptr<engine::Display> display;
    engine::RenderSystem& render;
};

}  // namespace rendertest
