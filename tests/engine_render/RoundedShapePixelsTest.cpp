// Rounded shapes drawn at any fraction of a pixel (the display scaled to 540
// or 720 wide) are whole: every row of a disc is one unbroken run, the same
// width as its mirror row, and a quarter-turned pill (a dial's 9-o'clock
// tick) is whole too. A see-through disc (a dial's inner face) is one even
// shade inside: no lighter line where its corners meet the strips between them.
#include <SDL.h>
#include <gtest/gtest.h>

#include <vector>

#include "engine/render/ShapeCache.h"
#include "engine/ui/UiPainter.h"

namespace {

using engine::Affine2;
using engine::Color;

constexpr int kSize = 64;

struct Canvas {
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, kSize, kSize, 32, SDL_PIXELFORMAT_ARGB8888);
    SDL_Renderer* renderer = SDL_CreateSoftwareRenderer(surface);
    Canvas() { Clear(); }
    void Clear() {
        SDL_SetRenderDrawColor(renderer, 0, 0, 0, 255);
        SDL_RenderClear(renderer);
    }
    ~Canvas() {
        engine::ShapeCache::Release(renderer);
        SDL_DestroyRenderer(renderer);
        SDL_FreeSurface(surface);
    }
    [[nodiscard]] Uint32 At(int x, int y) const {
        SDL_RenderFlush(renderer);
        return static_cast<const Uint32*>(surface->pixels)[y * (surface->pitch / 4) + x] & 0x00FFFFFF;
    }
    [[nodiscard]] bool Painted(int x, int y) const {
        SDL_RenderFlush(renderer);  // queued drawing reaches the surface
        const auto* row = static_cast<const Uint32*>(surface->pixels) + y * (surface->pitch / 4);
        return (row[x] & 0x00FFFFFF) != 0;
    }
    // Painted runs in a row: [first, last] pairs.
    [[nodiscard]] std::vector<std::pair<int, int>> Runs(int y) const {
        std::vector<std::pair<int, int>> runs;
        for (int x = 0; x < kSize; ++x) {
            if (!Painted(x, y)) continue;
            if (runs.empty() || runs.back().second != x - 1) runs.push_back({x, x});
            else runs.back().second = x;
        }
        return runs;
    }
};

// Local units scaled and moved as the interface is on a small screen (y up locally, down on screen).
Affine2 Placed(float scale, float x, float y) { return Affine2{scale, 0.0f, 0.0f, -scale, x, y}; }

TEST(RoundedShapePixels, DiscsHaveNoSeamsAtFractionalScales) {
    const float scales[] = {0.5f, 2.0f / 3.0f, 1.0f, 0.75f};
    const float offsets[] = {0.0f, 0.25f, 0.5f, 0.6667f};
    Canvas canvas;  // one renderer, as a window keeps it
    for (float scale : scales) {
        for (float offset : offsets) {
            canvas.Clear();
            {
                engine::UiPainter painter(canvas.renderer);
                // A disc 51 units across, an odd number of pixels at scale 1.
                painter.FillRoundedRect(Placed(scale, 4.0f + offset, 60.0f - offset), {0.0f, 0.0f, 51.0f, 51.0f}, 25.5f,
                                        Color::Hex(0xC0C0C8));
            }
            int top = -1;
            int bottom = -1;
            for (int y = 0; y < kSize; ++y) {
                const auto runs = canvas.Runs(y);
                if (runs.empty()) continue;
                if (top < 0) top = y;
                bottom = y;
                EXPECT_EQ(runs.size(), 1u) << "a gap in row " << y << " at scale " << scale << " offset " << offset;
            }
            ASSERT_GE(top, 0) << "nothing drawn at scale " << scale << " offset " << offset;
            for (int y = top; y <= bottom; ++y) {
                const auto a = canvas.Runs(y);
                const auto b = canvas.Runs(top + bottom - y);
                ASSERT_FALSE(a.empty()) << "an empty row " << y << " inside the disc";
                ASSERT_FALSE(b.empty());
                EXPECT_EQ(a.front().second - a.front().first, b.front().second - b.front().first) << "row " << y;
            }
        }
    }
}

TEST(RoundedShapePixels, SeeThroughDiscsAreOneShadeInside) {
    // Odd and even sizes, as the dial's face lands at 540, 720 and 1080 wide.
    const float scales[] = {0.5f, 2.0f / 3.0f, 1.0f};
    Canvas canvas;
    for (float scale : scales) {
        SDL_SetRenderDrawColor(canvas.renderer, 40, 90, 60, 255);
        SDL_RenderClear(canvas.renderer);
        {
            engine::UiPainter painter(canvas.renderer);
            painter.FillRoundedRect(Placed(scale, 4.0f, 60.0f), {0.0f, 0.0f, 51.0f, 51.0f}, 25.5f, Color::Hex(0xFFFFFF, 36));
        }
        // The middle half of the disc, well clear of its soft rim.
        const int cx = static_cast<int>(4.0f + 25.5f * scale);
        const int cy = static_cast<int>(60.0f - 25.5f * scale);
        const int reach = static_cast<int>(12.0f * scale);
        const Uint32 shade = canvas.At(cx - reach, cy - reach);
        ASSERT_NE(shade, 0x285A3Cu) << "nothing drawn at scale " << scale;
        for (int y = cy - reach; y <= cy + reach; ++y) {
            for (int x = cx - reach; x <= cx + reach; ++x) {
                ASSERT_EQ(canvas.At(x, y), shade) << "at (" << x << ", " << y << ") scale " << scale;
            }
        }
    }
}

TEST(RoundedShapePixels, AQuarterTurnedPillIsWhole) {
    // A dial's 9-o'clock tick: a 40 x 12 pill turned a quarter, scale 0.5, centred on (32.5, 32.5).
    Canvas canvas;
    {
        engine::UiPainter painter(canvas.renderer);
        painter.FillRoundedRect(Affine2{0.0f, -0.5f, -0.5f, 0.0f, 32.5f, 32.5f}, {-20.0f, -6.0f, 40.0f, 12.0f}, 6.0f,
                                Color::Hex(0xFFFFFF));
    }
    int rows = 0;
    for (int y = 0; y < kSize; ++y) {
        const auto runs = canvas.Runs(y);
        if (runs.empty()) continue;
        ++rows;
        ASSERT_EQ(runs.size(), 1u) << "row " << y;
        // Upright on screen: about 6 pixels wide and 20 high (a pixel of soft edge allowed).
        EXPECT_GE(runs.front().first, 29) << "row " << y;
        EXPECT_LE(runs.front().second, 36) << "row " << y;
        EXPECT_GE(y, 22);
        EXPECT_LE(y, 43);
    }
    EXPECT_GE(rows, 19);
    EXPECT_LE(rows, 22);
}

}  // namespace
