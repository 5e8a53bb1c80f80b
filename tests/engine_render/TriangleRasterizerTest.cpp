// The CPU triangle rasteriser: meshes that tile a rectangle cover each pixel
// exactly once (a translucent tiling comes out as one flat colour), colours
// interpolate and blend as SDL's software renderer does, the clip holds, and
// unsafe triangles (flat, off the image, not numbers, huge) are harmless.
#include <SDL.h>
#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdint>
#include <limits>
#include <random>
#include <string>
#include <vector>

#include "engine/render/TriangleRasterizer.h"

namespace {

using engine::Color;
using engine::TriangleRasterizer;

struct Tri {
    SDL_FPoint a, b, c;
};

// A picture of w x h pixels, cleared to black.
struct Image {
    Image(int width, int height) : w(width), h(height), px(static_cast<std::size_t>(width) * static_cast<std::size_t>(height), 0xFF000000u) {}
    [[nodiscard]] std::uint32_t At(int x, int y) const { return px[static_cast<std::size_t>(y) * static_cast<std::size_t>(w) + static_cast<std::size_t>(x)]; }
    int w;
    int h;
    std::vector<std::uint32_t> px;
};

std::vector<SDL_Vertex> Vertices(const std::vector<Tri>& tris, SDL_Color colour) {
    std::vector<SDL_Vertex> v;
    for (const Tri& t : tris) {
        for (const SDL_FPoint& p : {t.a, t.b, t.c}) v.push_back({p, colour, {0, 0}});
    }
    return v;
}

void Draw(Image& image, const std::vector<SDL_Vertex>& v, bool blend, const SDL_Rect* clip = nullptr, int threads = 0) {
    TriangleRasterizer r(image.px.data(), image.w, image.h, image.w);
    r.SetClip(clip);
    r.Triangles(v, {}, blend);
    r.Finish(threads);
}

// Quads of a grid over [x0, x1) x [y0, y1), each cut along one diagonal or
// the other; every other triangle wound the other way round.
std::vector<Tri> Grid(float x0, float y0, float x1, float y1, int cols, int rows, float jitter, bool alternate) {
    std::mt19937 rng(11);
    std::uniform_real_distribution<float> shake(-jitter, jitter);
    std::vector<SDL_FPoint> p;
    for (int j = 0; j <= rows; ++j) {
        for (int i = 0; i <= cols; ++i) {
            const bool inner = i > 0 && i < cols && j > 0 && j < rows;
            p.push_back({x0 + (x1 - x0) * static_cast<float>(i) / static_cast<float>(cols) + (inner ? shake(rng) : 0.0f),
                         y0 + (y1 - y0) * static_cast<float>(j) / static_cast<float>(rows) + (inner ? shake(rng) : 0.0f)});
        }
    }
    auto at = [&](int i, int j) { return p[static_cast<std::size_t>(j * (cols + 1) + i)]; };
    std::vector<Tri> tris;
    for (int j = 0; j < rows; ++j) {
        for (int i = 0; i < cols; ++i) {
            const SDL_FPoint a = at(i, j), b = at(i + 1, j), c = at(i + 1, j + 1), d = at(i, j + 1);
            if (alternate && (i + j) % 2 == 1) {
                tris.push_back({a, b, d});
                tris.push_back({c, b, d});  // clockwise on screen
            } else {
                tris.push_back({a, b, c});
                tris.push_back({a, d, c});
            }
        }
    }
    return tris;
}

// A fan around a point inside the rectangle, through its corners and points on its sides.
std::vector<Tri> Fan(float x0, float y0, float x1, float y1, SDL_FPoint centre) {
    const std::vector<SDL_FPoint> rim = {{x0, y0}, {(x0 + x1) * 0.5f, y0}, {x1, y0}, {x1, (y0 + y1) * 0.5f}, {x1, y1},
                                         {x0 + (x1 - x0) * 0.25f, y1}, {x0, y1}, {x0, y0 + (y1 - y0) * 0.75f}};
    std::vector<Tri> tris;
    for (std::size_t i = 0; i < rim.size(); ++i) tris.push_back({centre, rim[i], rim[(i + 1) % rim.size()]});
    return tris;
}

struct Tiling {
    const char* name;
    float x0, y0, x1, y1;
    std::vector<Tri> tris;
};

TEST(TriangleRasterizer, TilingsCoverEveryPixelExactlyOnce) {
    // Edges on pixel corners put the diagonals through pixel centres; edges on
    // centres put level and upright edges through them.
    const std::vector<Tiling> tilings = {
        {"grid on pixel corners", 4, 4, 36, 28, Grid(4, 4, 36, 28, 8, 6, 0.0f, false)},
        {"grid on pixel centres", 3.5f, 2.5f, 40.5f, 30.5f, Grid(3.5f, 2.5f, 40.5f, 30.5f, 37, 7, 0.0f, true)},
        {"grid with both diagonals, wound both ways", 2, 3, 42, 31, Grid(2, 3, 42, 31, 10, 7, 0.0f, true)},
        {"shaken grid", 1.3f, 2.7f, 44.6f, 30.2f, Grid(1.3f, 2.7f, 44.6f, 30.2f, 9, 6, 1.4f, true)},
        {"slivers", 5.5f, 4.5f, 40.5f, 6.5f, Grid(5.5f, 4.5f, 40.5f, 6.5f, 35, 1, 0.0f, false)},
        {"fan from a pixel centre", 6, 5, 38, 27, Fan(6, 5, 38, 27, {20.5f, 14.5f})},
        {"fan from a corner of the rectangle", 6.25f, 5.75f, 38.5f, 27.25f, Fan(6.25f, 5.75f, 38.5f, 27.25f, {6.25f, 5.75f})},
        {"tall, over several bands of rows", 3, 1.5f, 45, 138.5f, Grid(3, 1.5f, 45, 138.5f, 5, 23, 0.6f, true)},
    };
    // Half-transparent white on black: once is 128 (SDL's rounding), twice would be 191, never 0.
    const SDL_Color half{255, 255, 255, 128};
    for (const Tiling& t : tilings) {
        Image image(48, 140);
        Draw(image, Vertices(t.tris, half), true);
        // Pixels whose centres lie in [x0, x1) x [y0, y1), the corners at whole pixels as SDL puts them.
        auto inside = [&](int x, int y) {
            const float cx = static_cast<float>(x) + 0.5f;
            const float cy = static_cast<float>(y) + 0.5f;
            return cx >= std::trunc(t.x0) && cx < std::trunc(t.x1) && cy >= std::trunc(t.y0) && cy < std::trunc(t.y1);
        };
        int wrong = 0;
        std::string first;
        for (int y = 0; y < image.h; ++y) {
            for (int x = 0; x < image.w; ++x) {
                const std::uint32_t expected = inside(x, y) ? 0xFF808080u : 0xFF000000u;
                if (image.At(x, y) != expected && wrong++ == 0) {
                    char where[64];
                    std::snprintf(where, sizeof where, "(%d,%d) is %u", x, y, image.At(x, y) & 0xFFu);
                    first = where;
                }
            }
        }
        EXPECT_EQ(wrong, 0) << t.name << ": first " << first;
    }
}

// SDL's software renderer as the game draws with it: opaque triangles
// written, translucent ones through a white texture, blended.
Image DrawnBySdl(int w, int h, const std::vector<SDL_Vertex>& v, bool blend) {
    Image image(w, h);
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormatFrom(image.px.data(), w, h, 32, w * 4, SDL_PIXELFORMAT_ARGB8888);
    SDL_Renderer* renderer = SDL_CreateSoftwareRenderer(surface);
    SDL_Surface* one = SDL_CreateRGBSurfaceWithFormat(0, 1, 1, 32, SDL_PIXELFORMAT_ARGB8888);
    *static_cast<Uint32*>(one->pixels) = 0xFFFFFFFFu;
    SDL_Texture* white = SDL_CreateTextureFromSurface(renderer, one);
    SDL_SetTextureBlendMode(white, SDL_BLENDMODE_BLEND);
    SDL_SetRenderDrawBlendMode(renderer, SDL_BLENDMODE_NONE);
    SDL_RenderGeometry(renderer, blend ? white : nullptr, v.data(), static_cast<int>(v.size()), nullptr, 0);
    SDL_RenderFlush(renderer);
    SDL_DestroyTexture(white);
    SDL_FreeSurface(one);
    SDL_DestroyRenderer(renderer);
    SDL_FreeSurface(surface);
    return image;
}

TEST(TriangleRasterizer, ColoursAndBlendingMatchSdlsSoftwareRenderer) {
    // Whole-pixel positions, which SDL keeps as they are.
    auto v = [](float x, float y, SDL_Color c) { return SDL_Vertex{{x, y}, c, {0, 0}}; };
    const SDL_Color teal{20, 160, 150, 255};
    const SDL_Color glass{250, 200, 40, 90};
    const SDL_Color shade{10, 10, 30, 200};
    struct Case {
        const char* name;
        std::vector<SDL_Vertex> vertices;
        bool blend;
        int tolerance;  // levels; shading rounds a little differently
    };
    const std::vector<Case> cases = {
        {"opaque", {v(3, 2, teal), v(40, 9, teal), v(12, 30, teal), v(40, 9, teal), v(45, 31, teal), v(12, 30, teal)}, false, 0},
        {"translucent layers",
         {v(0, 0, teal), v(48, 0, teal), v(0, 34, teal), v(5, 3, glass), v(44, 12, glass), v(9, 33, glass), v(30, 1, shade), v(47, 30, shade),
          v(2, 20, shade)},
         true, 0},
        {"shaded", {v(2, 2, {255, 0, 0, 255}), v(46, 6, {0, 255, 0, 255}), v(10, 32, {0, 0, 255, 255})}, false, 2},
        {"shaded translucent", {v(2, 2, {255, 255, 255, 30}), v(46, 6, {255, 0, 0, 230}), v(10, 32, {0, 80, 255, 120})}, true, 2},
    };
    for (const Case& c : cases) {
        const Image sdl = DrawnBySdl(48, 34, c.vertices, c.blend);
        Image ours(48, 34);
        Draw(ours, c.vertices, c.blend);
        int worst = 0;
        int covered = 0;
        for (std::size_t i = 0; i < ours.px.size(); ++i) {
            for (int shift : {0, 8, 16, 24}) {
                worst = std::max(worst, std::abs(static_cast<int>((ours.px[i] >> shift) & 0xFF) - static_cast<int>((sdl.px[i] >> shift) & 0xFF)));
            }
            if (sdl.px[i] != 0xFF000000u) ++covered;
        }
        EXPECT_LE(worst, c.tolerance) << c.name;
        EXPECT_GT(covered, 200) << c.name << ": the case draws something";
    }
}

TEST(TriangleRasterizer, ShadingFollowsTheVertexColours) {
    // Red on the left side to blue on the right, across a quad of two triangles.
    const SDL_Color red{255, 0, 0, 255};
    const SDL_Color blue{0, 0, 255, 255};
    const std::vector<SDL_Vertex> quad = {{{0, 0}, red, {0, 0}},   {{51, 0}, blue, {0, 0}}, {{51, 10}, blue, {0, 0}},
                                          {{0, 0}, red, {0, 0}},   {{51, 10}, blue, {0, 0}}, {{0, 10}, red, {0, 0}}};
    Image image(51, 10);
    Draw(image, quad, false);
    for (int y : {0, 4, 9}) {
        for (int x : {0, 10, 25, 40, 50}) {
            const double t = (x + 0.5) / 51.0;  // at the pixel centre
            const std::uint32_t p = image.At(x, y);
            EXPECT_NEAR(static_cast<double>((p >> 16) & 0xFF), 255.0 * (1.0 - t), 1.0) << x << "," << y;
            EXPECT_NEAR(static_cast<double>(p & 0xFF), 255.0 * t, 1.0) << x << "," << y;
            EXPECT_EQ((p >> 8) & 0xFF, 0u);
        }
    }
}

TEST(TriangleRasterizer, DrawsOnlyInsideTheClip) {
    const std::vector<Tri> cover = {{{-5, -5}, {90, -5}, {-5, 90}}, {{90, -5}, {90, 90}, {-5, 90}}};
    struct Case {
        const char* name;
        SDL_Rect clip;
        SDL_Rect drawn;  // what must change: the clip inside the image
    };
    const std::vector<Case> cases = {
        {"inside", {5, 6, 20, 10}, {5, 6, 20, 10}},
        {"over the edges", {-10, 20, 30, 100}, {0, 20, 20, 20}},
        {"empty", {10, 10, 0, 5}, {0, 0, 0, 0}},
        {"beside the image", {100, 0, 10, 10}, {0, 0, 0, 0}},
    };
    for (const Case& c : cases) {
        for (const bool blend : {false, true}) {
            Image image(40, 40);
            const SDL_Color colour{200, 100, 50, static_cast<Uint8>(blend ? 128 : 255)};
            TriangleRasterizer r(image.px.data(), image.w, image.h, image.w);
            r.SetClip(&c.clip);
            r.Triangles(Vertices(cover, colour), {}, blend);
            r.FillRect({-100, -100, 300, 300}, {10, 20, 30, colour.a});  // over the triangles, same clip
            r.Finish();
            int wrong = 0;
            for (int y = 0; y < image.h; ++y) {
                for (int x = 0; x < image.w; ++x) {
                    const SDL_Point p{x, y};
                    const bool in = SDL_PointInRect(&p, &c.drawn) == SDL_TRUE;
                    if ((image.At(x, y) != 0xFF000000u) != in) ++wrong;
                }
            }
            EXPECT_EQ(wrong, 0) << c.name << (blend ? " blended" : " opaque");
        }
    }
    // A clear is everything, clip or not.
    Image image(8, 8);
    TriangleRasterizer r(image.px.data(), image.w, image.h, image.w);
    const SDL_Rect corner{0, 0, 2, 2};
    r.SetClip(&corner);
    r.Clear(Color::Hex(0x123456));
    r.Finish();
    EXPECT_EQ(image.At(7, 7), 0xFF123456u);
}

TEST(TriangleRasterizer, UnsafeTrianglesAreHarmless) {
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float inf = std::numeric_limits<float>::infinity();
    struct Case {
        const char* name;
        std::vector<Tri> tris;
    };
    const std::vector<Case> nothing = {
        {"a line", {{{1, 1}, {20, 20}, {30, 30}}}},
        {"a point", {{{5, 5}, {5, 5}, {5, 5}}}},
        {"thinner than a pixel centre", {{{2, 2.6f}, {30, 2.6f}, {16, 2.9f}}}},
        {"left of the image", {{{-50, 0}, {-1, 10}, {-30, 30}}}},
        {"below the image", {{{0, 33}, {40, 33}, {20, 300}}}},
        {"far away", {{{1e7f, 1e7f}, {2e7f, 1e7f}, {1e7f, 3e7f}}}},
        {"not a number", {{{nan, 1}, {30, 1}, {15, 20}}}},
        {"infinite", {{{-inf, 1}, {30, 1}, {15, inf}}}},
    };
    for (const Case& c : nothing) {
        Image image(40, 32);
        Draw(image, Vertices(c.tris, {255, 255, 255, 255}), false);
        int drawn = 0;
        for (std::uint32_t p : image.px) drawn += p != 0xFF000000u ? 1 : 0;
        EXPECT_EQ(drawn, 0) << c.name;
    }
    // Indices that point past the vertices are skipped, the rest drawn.
    Image indexed(40, 32);
    const std::vector<SDL_Vertex> three = Vertices({{{0, 0}, {40, 0}, {0, 32}}}, {255, 255, 255, 255});
    const std::vector<int> indices = {0, 1, 7, 0, -1, 2, 0, 1, 2};
    TriangleRasterizer r(indexed.px.data(), indexed.w, indexed.h, indexed.w);
    r.Triangles(three, indices, false);
    r.Finish();
    EXPECT_EQ(indexed.At(1, 1), 0xFFFFFFFFu);

    // Huge triangles covering the image are cut down to it, not lost: every
    // pixel once, also where the cut pieces meet.
    const std::vector<Case> everything = {
        {"huge", {{{-1e6f, -1e6f}, {3e6f, -1e6f}, {-1e6f, 3e6f}}}},
        {"far out, as a quad", {{{-1e9f, -1e9f}, {1e9f, -1e9f}, {1e9f, 1e9f}}, {{-1e9f, -1e9f}, {1e9f, 1e9f}, {-1e9f, 1e9f}}}},
        {"a far point and two near ones", {{{-3, -3}, {45, -3}, {20, 4e9f}}}},
    };
    for (const Case& c : everything) {
        Image image(40, 32);
        Draw(image, Vertices(c.tris, {255, 255, 255, 128}), true);
        int wrong = 0;
        for (std::uint32_t p : image.px) wrong += p != 0xFF808080u ? 1 : 0;
        EXPECT_EQ(wrong, 0) << c.name;
    }
    // Beyond any screen, positions carry no sub-pixel meaning: drawn or not, safely.
    Image image(40, 32);
    Draw(image, Vertices({{{-1e30f, -1e30f}, {1e30f, -1e30f}, {1e30f, 1e30f}}, {{-3e38f, 1}, {3e38f, 2}, {0, 3e38f}}}, {255, 255, 255, 128}), true);
}

// Many translucent triangles over each other: bands drawn on several
// threads give the very image one thread draws.
TEST(TriangleRasterizerThreads, BandsDrawTheSameImageAsOneThread) {
    std::mt19937 rng(5);
    std::uniform_real_distribution<float> x(-20.0f, 260.0f);
    std::uniform_real_distribution<float> y(-20.0f, 420.0f);
    std::uniform_int_distribution<int> channel(0, 255);
    std::vector<SDL_Vertex> v;
    for (int i = 0; i < 600; ++i) {
        const SDL_Color c{static_cast<Uint8>(channel(rng)), static_cast<Uint8>(channel(rng)), static_cast<Uint8>(channel(rng)),
                          static_cast<Uint8>(i % 3 == 0 ? 255 : channel(rng))};
        for (int k = 0; k < 3; ++k) v.push_back({{x(rng), y(rng)}, i % 5 == 0 ? SDL_Color{c.b, c.r, c.g, c.a} : c, {0, 0}});
    }
    Image one(240, 400);  // not a whole number of bands
    Draw(one, v, true, nullptr, 1);
    for (int threads : {2, 3, 8}) {
        Image many(240, 400);
        Draw(many, v, true, nullptr, threads);
        EXPECT_TRUE(many.px == one.px) << threads << " threads";
    }
    // A few bands a call, as a scene's image is spread over frames: the same image.
    for (int threads : {1, 3}) {
        Image spread(240, 400);
        engine::TriangleRasterizer raster(spread.px.data(), spread.w, spread.h, spread.w);
        raster.Triangles(v, {}, true);
        int calls = 1;
        while (!raster.FinishSome(std::chrono::steady_clock::now(), threads)) ++calls;
        EXPECT_GT(calls, 1) << threads << " threads";
        EXPECT_TRUE(spread.px == one.px) << threads << " threads, " << calls << " calls";
        EXPECT_TRUE(raster.FinishSome(std::chrono::steady_clock::now(), threads)) << "nothing left to draw";
    }
}

}  // namespace
