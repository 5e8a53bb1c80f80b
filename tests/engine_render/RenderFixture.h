/*
 * Lets render tests draw a world and check colours, and fill or read 32-bit surfaces directly.
 * RenderTest reads single pixels back through the renderer, so Draw comes before Pixel. Colour
 * checks rest on Near, which ignores alpha. The surface helpers share RowOf for finding a row in
 * memory.
 */
#pragma once
// A headless display and render system on a fresh world, with pixel reads.
#include <SDL.h>
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <memory>
#include <vector>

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
    // The casts keep the low byte of each shift: 0xFF336699 gives 0x33, 0x66 and 0x99. Alpha is
    // not read but set to 255.
    return {static_cast<Uint8>(px >> 16), static_cast<Uint8>(px >> 8), static_cast<Uint8>(px), 255};
}

// The tolerance is inclusive and applies to each channel alone: 100 against 102 passes by default,
// 103 fails.
inline bool Near(engine::Color a, engine::Color b, int tolerance = 2) {
    return std::abs(a.r - b.r) <= tolerance && std::abs(a.g - b.g) <= tolerance && std::abs(a.b - b.b) <= tolerance;
}

inline ::testing::AssertionResult ColourIs(engine::Color actual, engine::Color expected, int tolerance = 2) {
    if (Near(actual, expected, tolerance)) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "got (" << int(actual.r) << "," << int(actual.g) << "," << int(actual.b)
                                         << ") expected (" << int(expected.r) << "," << int(expected.g) << ","
                                         << int(expected.b) << ")";
}

// Row y of a 32-bit surface.
inline std::uint32_t* RowOf(SDL_Surface* s, int y) {
    // Pitch is in bytes, so the step to the row is made on a byte pointer before the cast. y is
    // not checked against the height.
    return reinterpret_cast<std::uint32_t*>(static_cast<std::uint8_t*>(s->pixels) + static_cast<std::ptrdiff_t>(y) * s->pitch);
}

// Every pixel of a 32-bit surface, row after row.
inline std::vector<std::uint32_t> PixelsOf(SDL_Surface* s) {
    std::vector<std::uint32_t> px;
    px.reserve(static_cast<std::size_t>(s->w) * static_cast<std::size_t>(s->h));
    for (int y = 0; y < s->h; ++y) px.insert(px.end(), RowOf(s, y), RowOf(s, y) + s->w);
    return px;
}

// Fills a surface so that its pixels take every value of each channel, alpha too.
inline void PaintEveryValue(SDL_Surface* s) {
    for (int y = 0; y < s->h; ++y) {
        std::uint32_t* row = RowOf(s, y);
        for (int x = 0; x < s->w; ++x) {
            const auto v = static_cast<std::uint32_t>(x * s->h + y);
            // v numbers the pixels down each column. The factors 37, 7 and 13 are odd, so each
            // channel runs through all 256 values in any 256 consecutive v; a smaller surface
            // cannot show them all. v = 1 gives 0x2501070D.
            row[x] = (((v * 37) & 0xFFu) << 24) | ((v & 0xFFu) << 16) | (((v * 7) & 0xFFu) << 8) | ((v * 13) & 0xFFu);
        }
    }
}

class RenderTest : public testsupport::WorldTest {
protected:
    explicit RenderTest(int w = 200, int h = 400) : display(MakeDisplay(w, h)), render(world.AddSystem<engine::RenderSystem>(*display)) {}

    void Draw() { world.Render(); }
    engine::Color Pixel(int x, int y) const { return PixelOf(display->Renderer(), x, y); }

    // Must stay declared before render: members are initialised in declaration order, and render's
    // initialiser dereferences display.
    std::unique_ptr<engine::Display> display;
    engine::RenderSystem& render;
};

}  // namespace rendertest
