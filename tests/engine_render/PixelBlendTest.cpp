// Blending straight into the software screen: the vector kernels give the
// same pixels as the scalar ones, and a tile fill, a shape's corner or a
// picture's copy gives exactly what SDL's copy of the texture gives, faded or
// not (a see-through face is drawn from both side by side: one level apart
// shows as a seam; a picture drawn either way must look the same).
#include <SDL.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/render/DrawCalls.h"
#include "engine/render/Painter.h"
#include "engine/render/PixelBlend.h"
#include "engine/render/RenderTexture.h"
#include "engine/render/ScreenPixels.h"
#include "engine/render/ShapeCache.h"
#include "engine/render/TextureImages.h"
#include "engine/render/TextureMasks.h"
#include "tests/engine_render/RenderFixture.h"
#include "tests/support/CaseNames.h"

namespace {

using engine::Color;

// Every value in every channel, alpha included, in a row of 259 (not a multiple of four).
std::vector<std::uint32_t> Ramp() {
    // 259 is 64 groups of four and three pixels more, so a kernel that works in fours also has a
    // remainder to finish.
    std::vector<std::uint32_t> row(259);
    for (std::size_t i = 0; i < row.size(); ++i) {
        const auto v = static_cast<std::uint32_t>(i % 256);
        // Alpha falls while red climbs, and the odd factors 7 and 13 take green and blue through
        // all 256 values in another order. Pixel 2 becomes alpha 253, red 2, green 14, blue 26,
        // which is 0xFD020E1A.
        row[i] = ((255 - v) << 24) | (v << 16) | (((v * 7) & 0xFF) << 8) | ((v * 13) & 0xFF);
    }
    return row;
}

// A picture's pixels: every alpha (clear and opaque ones in runs of four too,
// as the vector kernels skip and copy those whole) and colours that change
// from pixel to pixel, so a sample taken one pixel off shows.
std::vector<std::uint32_t> Picture(int w, int h) {
    std::vector<std::uint32_t> px(static_cast<std::size_t>(w) * static_cast<std::size_t>(h));
    for (int i = 0; i < w * h; ++i) {
        const auto v = static_cast<std::uint32_t>(i);
        std::uint32_t a = (v * 37) & 0xFFu;
        // The pattern repeats every 20 pixels: 4 to 7 are clear, 8 to 11 opaque, and the other
        // twelve keep the alpha computed above. The index runs on across rows, so in a picture
        // whose width is no multiple of four the runs start at a different column in the next row.
        if ((v / 4) % 5 == 1) a = 0;
        if ((v / 4) % 5 == 2) a = 255;
        px[static_cast<std::size_t>(i)] = (a << 24) | (((v * 71) & 0xFFu) << 16) | (((v * 29) & 0xFFu) << 8) | ((v * 113) & 0xFFu);
    }
    return px;
}

// Alphas 0, 1, 254 and 255 sit at and beside the ends, where a rounding slip or a shortcut for
// clear or opaque colours would show; 128 and 140 lie in the middle.
const Color kColours[] = {{0, 0, 0, 140}, {255, 255, 255, 1}, {244, 244, 244, 254}, {16, 180, 90, 128}, {255, 0, 77, 255}, {9, 9, 9, 0}};
// 255, no fade at all, is absent here; the test against SDL's tile copy adds it for itself.
const std::uint8_t kFades[] = {0, 1, 64, 128, 200, 254};

TEST(PixelBlend, VectorAndScalarKernelsAgreeOnEveryValue) {
    for (const Color& c : kColours) {
        // 0 must write nothing, 1 and 3 never fill a group of four, 4 is exactly one group, 5 is a
        // group and one pixel, 259 is many groups and three pixels. Whole rows are compared
        // afterwards, so a kernel that writes past its count fails too.
        for (int count : {0, 1, 3, 4, 5, 259}) {
            std::vector<std::uint32_t> fast = Ramp();
            std::vector<std::uint32_t> plain = Ramp();
            engine::PixelBlend::Over(fast.data(), count, c);
            engine::PixelBlend::OverScalar(plain.data(), count, c);
            ASSERT_EQ(fast, plain) << "over, alpha " << int(c.a) << ", " << count << " pixels";
            // Over another row: the pixels Over would give that row, written here.
            const std::vector<std::uint32_t> below = Picture(259, 1);
            std::vector<std::uint32_t> expected = below;
            // The reference for OverFrom: blending in place on a copy of the lower row must equal
            // reading that row and writing the result elsewhere.
            engine::PixelBlend::OverScalar(expected.data(), count, c);
            // The target starts with other pixels than the row below, so a kernel that blended
            // with the target's old content instead of the given row would differ from the
            // expected pixels.
            fast = Ramp();
            plain = Ramp();
            engine::PixelBlend::OverFrom(fast.data(), below.data(), count, c);
            engine::PixelBlend::OverFromScalar(plain.data(), below.data(), count, c);
            ASSERT_EQ(fast, plain) << "over from, alpha " << int(c.a) << ", " << count << " pixels";
            // Only the first count pixels can be compared here: beyond them the target still holds
            // the ramp, while the expected row holds the picture.
            ASSERT_TRUE(std::equal(fast.begin(), fast.begin() + count, expected.begin())) << "over from, " << count << " pixels";
            fast = Ramp();
            plain = Ramp();
            engine::PixelBlend::Tile(fast.data(), count, c);
            engine::PixelBlend::TileScalar(plain.data(), count, c);
            ASSERT_EQ(fast, plain) << "tile, alpha " << int(c.a) << ", " << count << " pixels";
            for (std::uint8_t fade : kFades) {
                // The kernels write in place, so both rows start afresh for each fade; otherwise
                // one result would be blended onto the last.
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
    // Alpha 0 must leave the row as it was, bit for bit, the alpha byte included.
    engine::PixelBlend::Over(row.data(), static_cast<int>(row.size()), {10, 20, 30, 0});
    EXPECT_EQ(row, before);
    engine::PixelBlend::Over(row.data(), static_cast<int>(row.size()), {10, 20, 30, 255});
    // At alpha 255 the colour replaces red, green and blue outright (10, 20, 30 is 0x0A141E),
    // while the top byte stays what the screen had.
    for (std::size_t i = 0; i < row.size(); ++i) EXPECT_EQ(row[i], (before[i] & 0xFF000000u) | 0x0A141Eu) << i;
}

// Two rows as wide as the ramp: SDL draws into the first and the faded fill into the second, so
// both results come from one screen with equal starting pixels.
class FadedFillTest : public rendertest::RenderTest {
protected:
    FadedFillTest() : RenderTest(259, 2) {}
};

TEST_F(FadedFillTest, MatchesSdlsCopyOfAFlatTileExactly) {
    SDL_Renderer* r = display->Renderer();
    // The test writes and reads the screen's memory through this surface, past SDL's queue of draw
    // calls. SDL's copies must therefore be flushed before the pixels are read.
    SDL_Surface* screen = engine::ScreenPixels::Surface(r);
    ASSERT_NE(screen, nullptr);
    auto fillRows = [&] {
        const std::vector<std::uint32_t> ramp = Ramp();
        for (int y = 0; y < 2; ++y) {
            std::copy(ramp.begin(), ramp.end(), rendertest::RowOf(screen, y));
        }
    };
    auto rowOf = [&](int y) {
        const std::uint32_t* row = rendertest::RowOf(screen, y);
        return std::vector<std::uint32_t>(row, row + 259);
    };
    std::vector<std::uint8_t> fades(std::begin(kFades), std::end(kFades));
    fades.push_back(255);  // the plain copy, not modulated
    for (const Color& c : kColours) {
        for (std::uint8_t fade : fades) {
            SDL_Texture* flat = engine::ShapeCache::For(r).Flat(c);
            ASSERT_NE(flat, nullptr);
            // Both rows are painted anew for each colour and fade, since the last round blended
            // into them.
            fillRows();
            // Row 0 by SDL: the flat tile copied across (tiles are smaller than the row).
            SDL_SetTextureAlphaMod(flat, fade);
            for (int x = 0; x < 259; x += engine::ShapeCache::FlatSize) {
                // The last piece is cut to what is left of the 259 pixels. Source and target have
                // the same width, so SDL copies without scaling.
                const int w = std::min(engine::ShapeCache::FlatSize, 259 - x);
                const SDL_Rect src{0, 0, w, 1};
                const SDL_Rect dst{x, 0, w, 1};
                SDL_RenderCopy(r, flat, &src, &dst);
            }
            // SDL may still hold the copies in its queue; without the flush row 0 could be read
            // before they are drawn.
            SDL_RenderFlush(r);
            // Row 1 by the faded fill.
            ASSERT_TRUE(engine::ScreenPixels::FadedFill(r, {0, 1, 259, 1}, c, fade));
            const std::vector<std::uint32_t> bySdl = rowOf(0);
            const std::vector<std::uint32_t> byFill = rowOf(1);
            // Compared as whole 32-bit pixels, so the alpha byte has to match as well, not just
            // the colour.
            for (std::size_t i = 0; i < bySdl.size(); ++i) {
                ASSERT_EQ(bySdl[i], byFill[i]) << "colour alpha " << int(c.a) << ", fade " << int(fade) << ", pixel " << i;
            }
        }
    }
}

}  // namespace

namespace {

// One shape for the fan comparison, with radii in pixels.
struct RingCase {
    const char* name;
    // Zero or less selects a filled disc, and the inner edge is then left out of the edge check.
    float inner;
    float outer;
};

class RingBlendTest : public rendertest::RenderTest, public ::testing::WithParamInterface<RingCase> {
protected:
    RingBlendTest() : RenderTest(160, 160) {}
};

// Blended straight into the screen, a translucent disc or ring covers what the
// triangle fan SDL draws into an image covers, in the same colour, up to its
// polygon edge.
TEST_P(RingBlendTest, MatchesTheFanSdlDraws) {
    const RingCase& k = GetParam();
    SDL_Renderer* r = display->Renderer();
    engine::Painter painter(r);
    const Color background = Color::Hex(0x204060);
    const Color ink{255, 140, 30, 150};
    // Deliberately off the pixel grid, so the shape is not symmetric and a shift of the centre
    // cannot cancel out between opposite sides.
    const engine::Vec2 centre{80.3f, 79.6f};
    // Run twice with the same painter, first to the screen and then with the image as target.
    // Clearing first gives the translucent ink the same background both times.
    auto draw = [&] {
        painter.Clear(background);
        if (k.inner <= 0.0f) painter.FillCircle(centre, k.outer, ink);
        else painter.FillRing(centre, k.inner, k.outer, ink);
    };
    draw();
    std::vector<std::uint32_t> screen(160 * 160);
    // SDL reads from the current target, so this must come before Begin, and the read of the fan
    // before End.
    SDL_RenderReadPixels(r, nullptr, SDL_PIXELFORMAT_ARGB8888, screen.data(), 160 * 4);
    auto image = engine::RenderTexture::Create(r, 160, 160);
    ASSERT_NE(image, nullptr);
    image->Begin();
    draw();
    std::vector<std::uint32_t> fan(160 * 160);
    SDL_RenderReadPixels(r, nullptr, SDL_PIXELFORMAT_ARGB8888, fan.data(), 160 * 4);
    image->End();

    int inside = 0;
    for (int y = 0; y < 160; ++y) {
        for (int x = 0; x < 160; ++x) {
            // The distance is taken from the middle of the pixel, hence the half added to both
            // coordinates.
            const float d = std::hypot(static_cast<float>(x) + 0.5f - centre.x, static_cast<float>(y) + 0.5f - centre.y);
            // Counted before edge pixels are skipped, so that a thin shape lying wholly within its
            // edge bands still counts as present.
            if (d < k.outer && d > k.inner) ++inside;
            // The fan's outline is a polygon, so pixels within 1.5 of either radius may differ and
            // are skipped. For the disc of radius 52.7 that leaves out distances between 51.2 and
            // 54.2. The disc of radius 120 has no edge on the screen, whose farthest pixel is
            // about 113 from the centre, so all of its pixels are compared.
            const bool edge = std::fabs(d - k.outer) < 1.5f || (k.inner > 0.0f && std::fabs(d - k.inner) < 1.5f);
            if (edge) continue;
            const std::uint32_t a = screen[static_cast<std::size_t>(y * 160 + x)];
            const std::uint32_t b = fan[static_cast<std::size_t>(y * 160 + x)];
            // Blue, green and red only; the alpha byte of the two targets is not compared. The
            // colours may be two levels apart.
            for (int shift : {0, 8, 16}) {
                const int da = static_cast<int>((a >> shift) & 0xFFu);
                const int db = static_cast<int>((b >> shift) & 0xFFu);
                ASSERT_LE(std::abs(da - db), 2) << k.name << " at (" << x << ", " << y << ")";
            }
        }
    }
    // Guards the case table: a radius too small, or a ring with its radii swapped, would leave
    // next to nothing to compare. The tiny disc, radius 3.2, covers about 32 pixels.
    EXPECT_GT(inside, 20);
}

INSTANTIATE_TEST_SUITE_P(Cases, RingBlendTest,
                         ::testing::Values(RingCase{"disc", 0.0f, 52.7f}, RingCase{"ring", 30.2f, 60.0f},
                                           RingCase{"thin ring", 44.0f, 46.5f}, RingCase{"tiny disc", 0.0f, 3.2f},
                                           RingCase{"past the screen's edges", 0.0f, 120.0f}), testsupport::CaseName<RingCase>);

}  // namespace

namespace {

// One placement of the 37 by 23 mask: a target size other than that makes the copy scale.
struct MaskCase {
    const char* name;
    SDL_Rect dst;
    // Red, green and blue colour the white text, and alpha fades it. SDL gets the same values as
    // the texture's colour and alpha modulation.
    Color tint;
};

class MaskBlendTest : public rendertest::RenderTest, public ::testing::WithParamInterface<MaskCase> {
protected:
    MaskBlendTest() : RenderTest(200, 200) {}
};

// A text's mask scaled and faded into the screen gives what SDL's scaled,
// modulated copy of the text's texture gives: same pixels sampled, same blend.
TEST_P(MaskBlendTest, MatchesSdlsScaledModulatedCopy) {
    const MaskCase& k = GetParam();
    SDL_Renderer* r = display->Renderer();
    SDL_Surface* white = SDL_CreateRGBSurfaceWithFormat(0, 37, 23, 32, SDL_PIXELFORMAT_ARGB8888);
    ASSERT_NE(white, nullptr);
    for (int y = 0; y < white->h; ++y) {
        // The pitch counts bytes and may be more than width times four, so the row is stepped to
        // in bytes before it is read as pixels.
        auto* row = reinterpret_cast<std::uint32_t*>(static_cast<std::uint8_t*>(white->pixels) + y * white->pitch);
        // Sharp steps from pixel to pixel: a sample taken one pixel off shows.
        for (int x = 0; x < white->w; ++x) row[x] = (static_cast<std::uint32_t>((x * 71 + y * 29) & 0xFF) << 24) | 0x00FFFFFFu;
    }
    SDL_Texture* texture = SDL_CreateTextureFromSurface(r, white);
    ASSERT_NE(texture, nullptr);
    SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_BLEND);
    // The mask is taken from the surface the texture was made of and filed under the texture, so
    // the texture has to exist first.
    engine::TextureMasks::Keep(texture, white);
    const auto mask = engine::TextureMasks::Find(texture);
    ASSERT_NE(mask, nullptr);
    engine::Painter painter(r);
    auto shot = [&] {
        std::vector<std::uint32_t> px(200 * 200);
        SDL_RenderReadPixels(r, nullptr, SDL_PIXELFORMAT_ARGB8888, px.data(), 200 * 4);
        return px;
    };
    painter.Clear(Color::Hex(0x305070));
    SDL_SetTextureColorMod(texture, k.tint.r, k.tint.g, k.tint.b);
    SDL_SetTextureAlphaMod(texture, k.tint.a);
    SDL_RenderCopy(r, texture, nullptr, &k.dst);
    const std::vector<std::uint32_t> bySdl = shot();
    // Back to the same flat background, or the mask would be blended over the copy SDL has just
    // drawn.
    painter.Clear(Color::Hex(0x305070));
    ASSERT_TRUE(engine::ScreenPixels::BlendMask(r, *mask, k.dst, k.tint));
    const std::vector<std::uint32_t> byMask = shot();
    int worst = 0;
    for (std::size_t i = 0; i < bySdl.size(); ++i) {
        for (int shift : {0, 8, 16}) {
            // Keeps the largest difference in a colour channel over the whole screen. One level is
            // allowed here, unlike at the text's own size, where the test further down demands
            // equality.
            worst = std::max(worst, std::abs(static_cast<int>((bySdl[i] >> shift) & 0xFFu) - static_cast<int>((byMask[i] >> shift) & 0xFFu)));
        }
    }
    EXPECT_LE(worst, 1) << k.name;
    // Forgotten while the texture still exists, so that no entry is left under the address of a
    // destroyed one.
    engine::TextureMasks::Forget(texture);
    SDL_DestroyTexture(texture);
    SDL_FreeSurface(white);
}

INSTANTIATE_TEST_SUITE_P(Cases, MaskBlendTest,
                         ::testing::Values(MaskCase{"grown", {10, 12, 67, 41}, {255, 200, 40, 255}},
                                           MaskCase{"grown and fading", {10, 12, 121, 90}, {255, 255, 255, 150}},
                                           MaskCase{"shrunk", {50, 60, 20, 13}, {40, 90, 200, 230}},
                                           MaskCase{"at its size, fading", {3, 4, 37, 23}, {255, 255, 255, 77}},
                                           MaskCase{"partly off the screen", {170, -9, 74, 46}, {255, 60, 60, 200}}), testsupport::CaseName<MaskCase>);

}  // namespace

namespace {

// A 16 by 16 screen has exactly 256 pixels, enough to give each possible byte its own pixel.
class TextureMaskTest : public rendertest::RenderTest {
protected:
    TextureMaskTest() : RenderTest(16, 16) {}
};

// At its size, a text's mask blends exactly as SDL copies the text's texture,
// tinted or not, clipped or past the screen's edge.
TEST_F(TextureMaskTest, AtItsSizeBlendsExactlyAsSdlCopiesTheText) {
    SDL_Renderer* r = display->Renderer();
    SDL_Surface* screen = engine::ScreenPixels::Surface(r);
    ASSERT_NE(screen, nullptr);
    SDL_Surface* white = SDL_CreateRGBSurfaceWithFormat(0, 11, 7, 32, SDL_PIXELFORMAT_ARGB8888);
    ASSERT_NE(white, nullptr);
    for (int y = 0; y < white->h; ++y) {
        auto* row = reinterpret_cast<std::uint32_t*>(static_cast<std::uint8_t*>(white->pixels) + y * white->pitch);
        // Both factors leave 1 when divided by 7, so pixels whose x + y is a multiple of 7 are
        // opaque and form diagonals. The others take a changing alpha: (1, 0) gets 53. Opaque
        // pixels thus stand beside see-through ones all over the mask.
        for (int x = 0; x < white->w; ++x) row[x] = (static_cast<std::uint32_t>((x * 71 + y * 29) % 7 == 0 ? 255 : (x * 53 + y * 97) & 0xFF) << 24) | 0x00FFFFFFu;
    }
    SDL_Texture* texture = SDL_CreateTextureFromSurface(r, white);
    ASSERT_NE(texture, nullptr);
    SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_BLEND);
    engine::TextureMasks::Keep(texture, white);
    const auto mask = engine::TextureMasks::Find(texture);
    ASSERT_NE(mask, nullptr);
    auto paint = [&] {
        for (int y = 0; y < 16; ++y) {
            std::uint32_t* row = rendertest::RowOf(screen, y);
            // Numbers the pixels 0 to 255 and spreads each number over the four channels: number 1
            // gives 0x01030507. Large products carry into the next channel, and the last two pass
            // 32 bits, which simply wraps for an unsigned value.
            for (int x = 0; x < 16; ++x) row[x] = static_cast<std::uint32_t>(x * 16 + y) * 0x01030507u;
        }
    };
    auto shot = [&] { return rendertest::PixelsOf(screen); };
    struct Case {
        const char* name;
        SDL_Point at;
        Color tint;
        // Applies the clip below for this case, to SDL's copy and to the mask alike.
        bool clipped;
    };
    const Case cases[] = {
        {"white", {2, 3}, {255, 255, 255, 255}, false},
        {"coloured", {2, 3}, {31, 42, 68, 255}, false},
        {"coloured and fading", {2, 3}, {200, 90, 10, 120}, false},
        {"clipped", {2, 3}, {31, 42, 68, 255}, true},
        {"past the edge", {9, -2}, {255, 255, 255, 255}, false},
    };
    // Lies inside the text placed at (2, 3), which spans columns 2 to 12 and rows 3 to 9, so the
    // clip cuts it on all four sides.
    const SDL_Rect clip{4, 5, 6, 3};
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        // The same size as the surface, so nothing is scaled. At (9, -2) seven columns and five
        // rows of the text stay on the screen.
        const SDL_Rect dst{k.at.x, k.at.y, 11, 7};
        // Stays set through both drawings. It does not hinder the repainting in between, which
        // writes to the surface's memory directly.
        SDL_RenderSetClipRect(r, k.clipped ? &clip : nullptr);
        paint();
        SDL_SetTextureColorMod(texture, k.tint.r, k.tint.g, k.tint.b);
        SDL_SetTextureAlphaMod(texture, k.tint.a);
        SDL_RenderCopy(r, texture, nullptr, &dst);
        // The pixels are read from memory, so SDL's copy has to be carried out by now.
        SDL_RenderFlush(r);
        const std::vector<std::uint32_t> bySdl = shot();
        paint();
        ASSERT_TRUE(engine::ScreenPixels::BlendMask(r, *mask, dst, k.tint));
        SDL_RenderSetClipRect(r, nullptr);
        // Exact, alpha byte included: at its own size no pixel may be a level off.
        EXPECT_EQ(shot(), bySdl);
    }
    engine::TextureMasks::Forget(texture);
    SDL_DestroyTexture(texture);
    SDL_FreeSurface(white);
}

// A mask belongs to the texture as it was made: not to one changed in place
// (a texture made later at a freed one's address is told apart the same way),
// and a texture of another colour has none.
TEST_F(TextureMaskTest, BelongsOnlyToTheTextureAsItWasMade) {
    SDL_Renderer* r = display->Renderer();
    // Puts the given pixel on the diagonal and zero elsewhere. The clear pixels are black, not
    // white, so the white picture also shows that the colour of a fully clear pixel does not cost
    // a text its mask.
    auto surfaceOf = [](std::uint32_t pixel) {
        SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, 4, 4, 32, SDL_PIXELFORMAT_ARGB8888);
        for (int y = 0; y < 4; ++y) {
            auto* row = reinterpret_cast<std::uint32_t*>(static_cast<std::uint8_t*>(s->pixels) + y * s->pitch);
            for (int x = 0; x < 4; ++x) row[x] = x == y ? pixel : 0u;
        }
        return s;
    };
    SDL_Surface* white = surfaceOf(0x80FFFFFFu);
    SDL_Surface* red = surfaceOf(0x80FF0000u);
    SDL_Texture* a = SDL_CreateTextureFromSurface(r, white);
    SDL_Texture* b = SDL_CreateTextureFromSurface(r, red);
    engine::TextureMasks::Keep(a, white);
    engine::TextureMasks::Keep(b, red);
    const auto mask = engine::TextureMasks::Find(a);
    ASSERT_NE(mask, nullptr);
    // Pixel (0, 0) is on the diagonal and pixel (1, 0) beside it, so the mask holds the surface's
    // alpha and nothing of its colour.
    EXPECT_EQ(mask->alpha[0], 0x80);
    EXPECT_EQ(mask->alpha[1], 0);
    EXPECT_EQ(engine::TextureMasks::Find(b), nullptr) << "not one colour";
    // Reports the texture as changed without drawing into it; the report alone must make the mask
    // unavailable.
    engine::DrawCalls::Changed(a);
    EXPECT_EQ(engine::TextureMasks::Find(a), nullptr) << "its pixels changed since";
    SDL_DestroyTexture(a);
    SDL_DestroyTexture(b);
    SDL_FreeSurface(white);
    SDL_FreeSurface(red);
}

}  // namespace

namespace {

// Big enough to lay a disc's four quarters out apart from each other.
class ShapeBlendTest : public rendertest::RenderTest {
protected:
    ShapeBlendTest() : RenderTest(120, 120) {}
};

// A cached disc's quarters blended from its mask give, pixel for pixel, what
// SDL's copies of the disc's texture give: plain and faded, clipped, partly
// off the screen, over a screen of every value.
TEST_F(ShapeBlendTest, CornersMatchSdlsCopiesOfTheDiscExactly) {
    SDL_Renderer* r = display->Renderer();
    SDL_Surface* screen = engine::ScreenPixels::Surface(r);
    ASSERT_NE(screen, nullptr);
    auto paintScreen = [&] { rendertest::PaintEveryValue(screen); };
    auto shot = [&] { return rendertest::PixelsOf(screen); };
    struct Case {
        const char* name;
        int radius;
        Color color;
        // Applied on top of the colour's own alpha; 255 means no fade.
        std::uint8_t fade;
        SDL_Point at;
        bool clipped;
    };
    const Case cases[] = {
        {"opaque", 23, {250, 120, 30, 255}, 255, {10, 10}, false},
        {"see-through", 17, {16, 180, 90, 128}, 255, {30, 40}, false},
        {"faded", 23, {255, 255, 255, 230}, 77, {5, 50}, false},
        {"clipped", 31, {40, 90, 200, 200}, 200, {20, 20}, true},
        {"partly off the screen", 25, {255, 60, 60, 255}, 150, {95, -12}, false},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        engine::ShapeCache& cache = engine::ShapeCache::For(r);
        // Texture and mask are asked for with the same radius and colour, so that both describe
        // the same disc.
        SDL_Texture* disc = cache.Disc(k.radius, k.color);
        const auto mask = cache.DiscMask(k.radius, k.color);
        ASSERT_NE(disc, nullptr);
        ASSERT_NE(mask, nullptr);
        const SDL_Rect clip{28, 33, 40, 27};
        // Set before both drawings and cleared after both, so SDL and the mask are cut alike.
        SDL_RenderSetClipRect(r, k.clipped ? &clip : nullptr);
        const int q = k.radius;
        // The disc's picture is two radii wide and high, so its quarters begin at 0 or at the
        // radius on each axis.
        const SDL_Point from[4] = {{0, 0}, {q, 0}, {0, q}, {q, q}};
        // The quarters lie 60 apart across and 50 down, more than the largest radius of 31, so
        // none is blended over another. In the clipped case only the first meets the clip, in
        // columns 28 to 50 and rows 33 to 50. In the last case the first quarter keeps 13 of its
        // 25 rows, and the right-hand ones start at column 155, off the screen.
        const SDL_Rect dst[4] = {{k.at.x, k.at.y, q, q}, {k.at.x + 60, k.at.y, q, q}, {k.at.x, k.at.y + 50, q, q}, {k.at.x + 60, k.at.y + 50, q, q}};
        paintScreen();
        // Set in every case, even at 255, because a texture keeps its modulation until it is set
        // again.
        SDL_SetTextureAlphaMod(disc, k.fade);
        for (int i = 0; i < 4; ++i) {
            const SDL_Rect src{from[i].x, from[i].y, q, q};
            SDL_RenderCopy(r, disc, &src, &dst[i]);
        }
        // The queued copies must reach the surface before it is read and then painted over.
        SDL_RenderFlush(r);
        const std::vector<std::uint32_t> bySdl = shot();
        paintScreen();
        for (int i = 0; i < 4; ++i) ASSERT_TRUE(engine::ScreenPixels::BlendShape(r, *mask, from[i], dst[i], k.color, k.fade));
        const std::vector<std::uint32_t> byMask = shot();
        SDL_RenderSetClipRect(r, nullptr);
        int differing = 0;
        // Counting gives a failure one number to report instead of two lists of 14400 pixels.
        for (std::size_t i = 0; i < bySdl.size(); ++i) differing += bySdl[i] != byMask[i] ? 1 : 0;
        EXPECT_EQ(differing, 0);
    }
}

}  // namespace

namespace {

TEST(PixelBlend, ImageKernelsAgreeWithTheirScalarForms) {
    // Its runs of four clear and four opaque pixels send the kernels through their shortcuts, and
    // the pixels between through the full blend.
    const std::vector<std::uint32_t> source = Picture(259, 1);
    // No change, fade alone, colour alone, both together with alpha just short of full, and all
    // zero.
    const Color tints[] = {{255, 255, 255, 255}, {255, 255, 255, 77}, {200, 100, 50, 255}, {31, 42, 68, 254}, {0, 0, 0, 0}};
    for (int count : {0, 1, 3, 4, 5, 259}) {
        std::vector<std::uint32_t> fast = Ramp();
        std::vector<std::uint32_t> plain = Ramp();
        engine::PixelBlend::Image(fast.data(), source.data(), count);
        engine::PixelBlend::ImageScalar(plain.data(), source.data(), count);
        ASSERT_EQ(fast, plain) << "plain, " << count << " pixels";
        for (const Color& t : tints) {
            // Started afresh for each tint, as the kernels blend into the row they are given.
            fast = Ramp();
            plain = Ramp();
            engine::PixelBlend::ImageModulated(fast.data(), source.data(), count, t);
            engine::PixelBlend::ImageModulatedScalar(plain.data(), source.data(), count, t);
            ASSERT_EQ(fast, plain) << "tint " << int(t.r) << "," << int(t.g) << "," << int(t.b) << "," << int(t.a) << ", " << count
                                   << " pixels";
        }
    }
}

// One copy of the 97 by 61 test picture; any other target size makes it scaled.
struct ImageCase {
    const char* name;
    SDL_Rect dst;
    // White with alpha 255 leaves the picture as it is; otherwise the colour tints it and alpha
    // fades it.
    Color tint;
    bool clipped;
};

class ImageBlendTest : public rendertest::RenderTest, public ::testing::WithParamInterface<ImageCase> {
protected:
    // Static constants, so they can be handed to the base class, which is built before any
    // ordinary member would have its value.
    static constexpr int kW = 300;
    static constexpr int kH = 200;
    ImageBlendTest() : RenderTest(kW, kH) {}
};

// A picture's copy blended from its pixels gives, pixel for pixel and alpha
// lane included, what SDL's copy of its texture gives: at its size or scaled,
// tinted or not, clipped, past the screen's edges (where SDL scales first and
// blends after).
TEST_P(ImageBlendTest, MatchesSdlsCopyExactly) {
    const ImageCase& k = GetParam();
    SDL_Renderer* r = display->Renderer();
    SDL_Surface* screen = engine::ScreenPixels::Surface(r);
    ASSERT_NE(screen, nullptr);
    // 97 is one more than a multiple of four, so the clear and opaque runs shift by a column from
    // row to row and each row leaves a kernel a remainder.
    constexpr int kTw = 97;
    constexpr int kTh = 61;
    std::vector<std::uint32_t> pixels = Picture(kTw, kTh);
    // The surface borrows the vector's memory instead of copying it, so the vector must outlive
    // the surface.
    SDL_Surface* picture = SDL_CreateRGBSurfaceWithFormatFrom(pixels.data(), kTw, kTh, 32, kTw * 4, SDL_PIXELFORMAT_ARGB8888);
    ASSERT_NE(picture, nullptr);
    SDL_Texture* texture = SDL_CreateTextureFromSurface(r, picture);
    ASSERT_NE(texture, nullptr);
    SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_BLEND);
    // No owner is handed over, so nothing but the local vector keeps these pixels alive; it lasts
    // until the end of the test.
    engine::TextureImages::Keep(texture, picture, nullptr);
    const auto image = engine::TextureImages::Find(texture);
    ASSERT_NE(image, nullptr);
    auto paintScreen = [&] { rendertest::PaintEveryValue(screen); };
    auto shot = [&] { return rendertest::PixelsOf(screen); };
    const SDL_Rect clip{25, 27, 140, 90};
    // In force for SDL's copy and for BlendImage, and lifted only after both results are taken.
    SDL_RenderSetClipRect(r, k.clipped ? &clip : nullptr);
    paintScreen();
    SDL_SetTextureColorMod(texture, k.tint.r, k.tint.g, k.tint.b);
    SDL_SetTextureAlphaMod(texture, k.tint.a);
    SDL_RenderCopy(r, texture, nullptr, &k.dst);
    // Makes SDL finish its copy before the surface's memory is read.
    SDL_RenderFlush(r);
    const std::vector<std::uint32_t> bySdl = shot();
    paintScreen();
    // Must report success even where nothing is to be drawn: the case at column 310 lies beyond
    // the 300 columns of the screen, and there the painted pixels have to stay as they were.
    ASSERT_TRUE(engine::ScreenPixels::BlendImage(r, *image, k.dst, k.tint));
    const std::vector<std::uint32_t> byPixels = shot();
    SDL_RenderSetClipRect(r, nullptr);
    int differing = 0;
    // Whole pixels are compared, so a difference in the alpha byte alone counts too.
    for (std::size_t i = 0; i < bySdl.size(); ++i) differing += bySdl[i] != byPixels[i] ? 1 : 0;
    EXPECT_EQ(differing, 0);
    engine::TextureImages::Forget(texture);
    SDL_DestroyTexture(texture);
    // Frees the surface alone; SDL leaves borrowed pixels to their owner, here the vector.
    SDL_FreeSurface(picture);
}

// Each way of drawing is paired with a way of being cut, because scaling and cutting interact:
// which source pixel is sampled must not depend on how much of the target is visible. "shrunk past
// the top left", for one, hides 30 of its 75 columns and 11 of its 50 rows.
INSTANTIATE_TEST_SUITE_P(
    Cases, ImageBlendTest,
    ::testing::Values(ImageCase{"at its size", {10, 20, 97, 61}, {255, 255, 255, 255}, false},
                      ImageCase{"at its size fading", {10, 20, 97, 61}, {255, 255, 255, 100}, false},
                      ImageCase{"at its size tinted", {10, 20, 97, 61}, {200, 100, 50, 255}, false},
                      ImageCase{"at its size clipped", {10, 20, 97, 61}, {255, 255, 255, 255}, true},
                      ImageCase{"at its size past the corner", {250, 170, 97, 61}, {255, 255, 255, 200}, false},
                      ImageCase{"grown", {10, 20, 150, 90}, {255, 255, 255, 255}, false},
                      ImageCase{"shrunk", {10, 20, 75, 50}, {255, 255, 255, 255}, false},
                      ImageCase{"shrunk tinted and fading", {10, 20, 75, 50}, {200, 255, 255, 128}, false},
                      ImageCase{"shrunk clipped", {10, 20, 75, 50}, {255, 255, 255, 255}, true},
                      ImageCase{"grown clipped on every side", {5, 5, 250, 150}, {255, 255, 255, 255}, true},
                      ImageCase{"shrunk past the top left", {-30, -11, 75, 50}, {255, 255, 255, 255}, false},
                      ImageCase{"shrunk past the top left tinted", {-30, -11, 75, 50}, {255, 200, 255, 99}, false},
                      ImageCase{"grown past the bottom right", {250, 150, 150, 90}, {255, 255, 255, 255}, false},
                      ImageCase{"grown past the left and clipped", {-20, 80, 150, 90}, {255, 255, 255, 255}, true},
                      ImageCase{"off the screen", {310, 20, 75, 50}, {255, 255, 255, 255}, false}),
    testsupport::CaseName<ImageCase>);

// Follows the lifetime of kept pixels, so a small screen is enough.
class TextureImageTest : public rendertest::RenderTest {
protected:
    TextureImageTest() : RenderTest(16, 16) {}
};

// The pixels belong to the texture as it was made (not to one drawn into since,
// nor one made later at its address), and stay alive with their owner.
TEST_F(TextureImageTest, BelongsOnlyToTheTextureAsItWasMadeAndKeepsItsOwner) {
    SDL_Renderer* r = display->Renderer();
    auto pixels = std::make_shared<std::vector<std::uint32_t>>(16, 0x80FF0000u);
    // The pitch is 16 bytes, four pixels of four bytes, and the pixels stay in the shared vector.
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormatFrom(pixels->data(), 4, 4, 32, 16, SDL_PIXELFORMAT_ARGB8888);
    SDL_Texture* t = SDL_CreateTextureFromSurface(r, s);
    engine::TextureImages::Keep(t, s, pixels);
    std::weak_ptr<std::vector<std::uint32_t>> alive = pixels;
    // Drops the test's own share: from here the vector lives only through the owner handed to
    // Keep.
    pixels.reset();
    auto image = engine::TextureImages::Find(t);
    ASSERT_NE(image, nullptr);
    EXPECT_FALSE(alive.expired()) << "the image keeps its owner";
    // Also reads the memory itself, to show that it is still there with its content.
    EXPECT_EQ(image->pixels[5], 0x80FF0000u);
    // Three bytes a pixel and no alpha, so it does not have the layout the kept pixels are read
    // in.
    SDL_Surface* rgb = SDL_CreateRGBSurfaceWithFormat(0, 4, 4, 24, SDL_PIXELFORMAT_RGB24);
    SDL_Texture* other = SDL_CreateTextureFromSurface(r, rgb);
    engine::TextureImages::Keep(other, rgb, nullptr);
    EXPECT_EQ(engine::TextureImages::Find(other), nullptr) << "only ARGB pictures are kept";
    SDL_DestroyTexture(other);
    // The local image still holds its share, so the pixels outlive this; only finding them through
    // the texture must stop.
    engine::DrawCalls::Changed(t);
    EXPECT_EQ(engine::TextureImages::Find(t), nullptr) << "its pixels changed since";
    image.reset();
    // With the local image gone nobody may hold the vector any more, which shows that the entry
    // for the changed texture was dropped and not merely hidden.
    EXPECT_TRUE(alive.expired());
    SDL_DestroyTexture(t);
    // Its pixels are already gone at this point, so the surface may be freed but no longer read.
    // Freeing it does not touch borrowed memory.
    SDL_FreeSurface(s);
    SDL_FreeSurface(rgb);
}

}  // namespace
