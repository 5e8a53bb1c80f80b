#pragma once
// Vertex-coloured triangles drawn straight into 0xAARRGGBB pixels on the CPU:
// the still image (ground and road, thousands of triangles) is built here in a
// fraction of the time SDL's software renderer takes for the same geometry.
//
// Coverage follows the usual rules so that meshes tile without seams: a pixel
// is covered when its centre is inside, and a centre exactly on an edge
// belongs only to the triangle for which that edge is a top or left one — a
// pixel on an edge shared by two triangles is drawn once, never twice (no
// double blending) and never not at all. Translucent triangles blend
// source-over as SDL's blend mode does, and vertex positions drop their
// fraction as SDL's software renderer does: the image is SDL's own, so a still
// image SDL has to draw (its fallback) looks the same.
//
// Draws are collected, then Finish puts them into the pixels, in bands of
// rows on a few threads; each band keeps the order of the draws. FinishSome
// does the same a few bands at a time, so a big image can be spread over
// frames; the pixels are the same either way.
#include <SDL.h>

#include <array>
#include <chrono>
#include <cstdint>
#include <span>
#include <vector>

#include "engine/core/Math.h"

namespace engine {

class TriangleRasterizer {
public:
    // pitch: pixels from one row to the next.
    TriangleRasterizer(std::uint32_t* pixels, int width, int height, int pitch);

    [[nodiscard]] int Width() const { return width_; }
    [[nodiscard]] int Height() const { return height_; }

    // Later draws stay inside this rectangle (clamped to the image); null: the whole image.
    void SetClip(const SDL_Rect* clip);
    // Every pixel, clip or not (as a renderer's clear).
    void Clear(Color color);
    // Pixels whose centres lie inside; blended when translucent.
    void FillRect(const SDL_FRect& rect, Color color);
    // Triangles of vertices, three indices each (or three vertices each
    // without indices). blend: source-over by the vertex alpha; otherwise
    // the colour is written as it is. Triangles with an index out of range
    // or a position that is not a number are skipped.
    void Triangles(std::span<const SDL_Vertex> vertices, std::span<const int> indices, bool blend);

    // Draws everything collected so far into the pixels on up to this many
    // threads (0: a few, as the machine has cores), then forgets it.
    void Finish(int threads = 0);
    // Draws the next bands until the deadline has passed (at least one band a
    // call); true once every band is drawn, the draws then forgotten. No draw
    // may be added in between.
    bool FinishSome(std::chrono::steady_clock::time_point deadline, int threads = 0);

private:
    struct Point {
        double x;
        double y;
        SDL_Color color;
    };
    struct Edge {
        std::int64_t a;     // change per pixel to the right
        std::int64_t r;     // value at x = 0 on the first row, fill rule included; inside where >= 0
        std::int64_t step;  // change per row
    };
    struct Draw {
        enum class Kind : std::uint8_t { Rect, Flat, Shaded };
        Kind kind;
        bool blend;
        SDL_Color color;  // flat colour, or the colour at origin
        int x0, x1, y0, y1;  // pixels touched, clip included: [x0, x1) x [y0, y1)
        std::array<Edge, 3> edges;
        // Shaded: each channel as a plane over the pixels, from a vertex.
        std::array<float, 4> gx;
        std::array<float, 4> gy;
        std::int64_t originX;
        std::int64_t originY;
    };

    void AddTriangle(const Point& p0, const Point& p1, const Point& p2, bool blend);
    // Positions far outside the image are cut back to a band around it first.
    void AddClipped(const Point& p0, const Point& p1, const Point& p2, bool blend);
    void DrawRows(const Draw& d, int top, int bottom) const;
    void DrawBand(int top, int bottom) const;

    std::uint32_t* pixels_;
    int width_;
    int height_;
    int pitch_;
    SDL_Rect clip_;
    std::vector<Draw> draws_;
    int nextBand_ = 0;  // bands above it are drawn
};

}  // namespace engine
