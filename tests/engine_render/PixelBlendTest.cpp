// Blending one colour straight into the software screen: the vector kernels
// give the same pixels as the scalar ones, and a faded fill gives exactly
// what SDL's copy of a cached flat tile with that alpha gives (a see-through
// face is drawn from both side by side: one level apart shows as a seam).
#include <SDL.h>
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "engine/render/PixelBlend.h"
#include "engine/render/ScreenPixels.h"
#include "engine/render/ShapeCache.h"
#include "tests/engine_render/RenderFixture.h"

namespace {

using engine::Color;

// Every value in every channel, alpha included, in a row of 259 (not a multiple of four).
std::vector<std::uint32_t> Ramp() {
    std::vector<std::uint32_t> row(259);
    for (std::size_t i = 0; i < row.size(); ++i) {
        const auto v = static_cast<std::uint32_t>(i % 256);
        row[i] = ((255 - v) << 24) | (v << 16) | (((v * 7) & 0xFF) << 8) | ((v * 13) & 0xFF);
    }
    return row;
}

const Color kColours[] = {{0, 0, 0, 140}, {255, 255, 255, 1}, {244, 244, 244, 254}, {16, 180, 90, 128}, {255, 0, 77, 255}, {9, 9, 9, 0}};
const std::uint8_t kFades[] = {0, 1, 64, 128, 200, 254};

TEST(PixelBlend, VectorAndScalarKernelsAgreeOnEveryValue) {
    for (const Color& c : kColours) {
        for (int count : {0, 1, 3, 4, 5, 259}) {
            std::vector<std::uint32_t> fast = Ramp();
            std::vector<std::uint32_t> plain = Ramp();
            engine::PixelBlend::Over(fast.data(), count, c);
            engine::PixelBlend::OverScalar(plain.data(), count, c);
            ASSERT_EQ(fast, plain) << "over, alpha " << int(c.a) << ", " << count << " pixels";
            for (std::uint8_t fade : kFades) {
                fast = Ramp();
                plain = Ramp();
                engine::PixelBlend::Faded(fast.data(), count, c, fade);
                engine::PixelBlend::FadedScalar(plain.data(), count, c, fade);
                ASSERT_EQ(fast, plain) << "faded, alpha " << int(c.a) << ", fade " << int(fade) << ", " << count << " pixels";
            }
        }
    }
}

TEST(PixelBlend, OverKeepsTheScreensAlphaAndEndsAtBothExtremes) {
    std::vector<std::uint32_t> row = Ramp();
    const std::vector<std::uint32_t> before = row;
    engine::PixelBlend::Over(row.data(), static_cast<int>(row.size()), {10, 20, 30, 0});
    EXPECT_EQ(row, before);
    engine::PixelBlend::Over(row.data(), static_cast<int>(row.size()), {10, 20, 30, 255});
    for (std::size_t i = 0; i < row.size(); ++i) EXPECT_EQ(row[i], (before[i] & 0xFF000000u) | 0x0A141Eu) << i;
}

class FadedFillTest : public rendertest::RenderTest {
protected:
    FadedFillTest() : RenderTest(259, 2) {}
};

TEST_F(FadedFillTest, MatchesSdlsCopyOfAFlatTileExactly) {
    SDL_Renderer* r = display->Renderer();
    SDL_Surface* screen = engine::ScreenPixels::Surface(r);
    ASSERT_NE(screen, nullptr);
    auto fillRows = [&] {
        const std::vector<std::uint32_t> ramp = Ramp();
        for (int y = 0; y < 2; ++y) {
            auto* row = reinterpret_cast<std::uint32_t*>(static_cast<std::uint8_t*>(screen->pixels) + y * screen->pitch);
            std::copy(ramp.begin(), ramp.end(), row);
        }
    };
    auto rowOf = [&](int y) {
        const auto* row = reinterpret_cast<const std::uint32_t*>(static_cast<const std::uint8_t*>(screen->pixels) + y * screen->pitch);
        return std::vector<std::uint32_t>(row, row + 259);
    };
    for (const Color& c : kColours) {
        for (std::uint8_t fade : kFades) {
            SDL_Texture* flat = engine::ShapeCache::For(r).Flat(c);
            ASSERT_NE(flat, nullptr);
            fillRows();
            // Row 0 by SDL: the flat tile copied across (tiles are smaller than the row).
            SDL_SetTextureAlphaMod(flat, fade);
            for (int x = 0; x < 259; x += engine::ShapeCache::FlatSize) {
                const int w = std::min(engine::ShapeCache::FlatSize, 259 - x);
                const SDL_Rect src{0, 0, w, 1};
                const SDL_Rect dst{x, 0, w, 1};
                SDL_RenderCopy(r, flat, &src, &dst);
            }
            SDL_RenderFlush(r);
            // Row 1 by the faded fill.
            ASSERT_TRUE(engine::ScreenPixels::FadedFill(r, {0, 1, 259, 1}, c, fade));
            const std::vector<std::uint32_t> bySdl = rowOf(0);
            const std::vector<std::uint32_t> byFill = rowOf(1);
            for (std::size_t i = 0; i < bySdl.size(); ++i) {
                ASSERT_EQ(bySdl[i], byFill[i]) << "colour alpha " << int(c.a) << ", fade " << int(fade) << ", pixel " << i;
            }
        }
    }
}

}  // namespace
