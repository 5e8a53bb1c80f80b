/*
 * Turns a Picture into pixels by testing sample points against each shape. Rasterise walks the
 * shapes in list order, limits the work to each one's Bounds, counts the samples Inside accepts
 * and hands that share to Blend as coverage. The pixels stay in floats until all shapes are drawn,
 * so rounding happens once. Empty shapes are skipped up front, and the helpers rely on that.
 */
#include "tools/icons/Raster.h"

#include <SDL.h>
#include <SDL_image.h>

#include <algorithm>
#include <cmath>

namespace tools::icons {
namespace {

struct Box {
    double x0, y0, x1, y1;
};

// Box around the shape in unit coordinates. The points alone are not enough: a disc reaches its
// full width (its radius) beyond its centre, a stroke half its width beyond its path.
Box Bounds(const Shape& s) {
    Box b{1e9, 1e9, -1e9, -1e9};
    for (const Point& p : s.points) {
        b = {std::min(b.x0, p.x), std::min(b.y0, p.y), std::max(b.x1, p.x), std::max(b.y1, p.y)};
    }
    const double grow = s.kind == Shape::Kind::Polygon ? 0.0 : (s.kind == Shape::Kind::Disc ? s.width : s.width / 2);
    return {b.x0 - grow, b.y0 - grow, b.x1 + grow, b.y1 + grow};
}

// Even-odd rule: works for any simple polygon, convex or not.
bool InPolygon(const std::vector<Point>& poly, double x, double y) {
    bool inside = false;
    for (std::size_t i = 0, j = poly.size() - 1; i < poly.size(); j = i++) {
        const Point& a = poly[i];
        const Point& b = poly[j];
        // The first test passes only if the edge's ends lie on different sides of the row, so b.y
        // - a.y cannot be zero, and a corner exactly on the row is not counted twice as the
        // outline passes through it.
        if ((a.y > y) != (b.y > y) && x < (b.x - a.x) * (y - a.y) / (b.y - a.y) + a.x) inside = !inside;
    }
    return inside;
}

// Squared distance from (x, y) to the nearest point of the segment. Clamping t to the ends gives
// strokes round caps and joins. A segment of zero length falls back to its single point.
double SegmentDistanceSq(Point a, Point b, double x, double y) {
    const double dx = b.x - a.x;
    const double dy = b.y - a.y;
    const double len = dx * dx + dy * dy;
    double t = len > 0 ? ((x - a.x) * dx + (y - a.y) * dy) / len : 0;
    t = std::clamp(t, 0.0, 1.0);
    const double px = a.x + t * dx - x;
    const double py = a.y + t * dy - y;
    return px * px + py * py;
}

bool InStroke(const Shape& s, double x, double y) {
    // Half the width, squared, to compare with squared distances and avoid a root per sample.
    const double r2 = s.width * s.width / 4;
    const std::size_t n = s.points.size();
    // A single point draws as a round dot; without this an open path would have no segments and
    // vanish.
    if (n == 1) return SegmentDistanceSq(s.points[0], s.points[0], x, y) <= r2;
    const std::size_t segments = s.closed ? n : n - 1;
    for (std::size_t i = 0; i < segments; ++i) {
        // The modulo matters for closed paths, whose last segment runs from point n - 1 back to
        // point 0. Returning at the first hit means a stroke that crosses itself is not blended
        // twice there.
        if (SegmentDistanceSq(s.points[i], s.points[(i + 1) % n], x, y) <= r2) return true;
    }
    return false;
}

bool Inside(const Shape& s, double x, double y) {
    switch (s.kind) {
        case Shape::Kind::Polygon: return InPolygon(s.points, x, y);
        case Shape::Kind::Stroke: return InStroke(s, x, y);
        case Shape::Kind::Disc: {
            const double dx = x - s.points[0].x;
            const double dy = y - s.points[0].y;
            return dx * dx + dy * dy <= s.width * s.width;
        }
    }
    return false;
}

// "Over" compositing of straight-alpha colour with coverage into a float pixel.
void Blend(float* px, const Rgba& c, float coverage) {
    const float a = coverage * static_cast<float>(c.a) / 255.0f;
    const float outA = a + px[3] * (1 - a);
    // Nothing visible in either layer, and the division below would be by zero.
    if (outA <= 0) return;
    const float src[3] = {static_cast<float>(c.r), static_cast<float>(c.g), static_cast<float>(c.b)};
    for (int k = 0; k < 3; ++k) px[k] = (src[k] * a + px[k] * px[3] * (1 - a)) / outA;
    px[3] = outA;
}

}  // namespace

Image Rasterise(const Picture& picture, int size, int samplesPerSide) {
    const int n = samplesPerSide;
    std::vector<float> pixels(static_cast<std::size_t>(size) * size * 4, 0.0f);
    for (const Shape& shape : picture) {
        if (shape.points.empty()) continue;
        const Box b = Bounds(shape);
        // Rounds outwards so partly covered edge pixels are visited, then clamps to the image. At
        // size 64 a left edge at 0.06 is 3.84, so the scan starts at pixel 3.
        const int px0 = std::clamp(static_cast<int>(std::floor(b.x0 * size)), 0, size);
        const int py0 = std::clamp(static_cast<int>(std::floor(b.y0 * size)), 0, size);
        const int px1 = std::clamp(static_cast<int>(std::ceil(b.x1 * size)), 0, size);
        const int py1 = std::clamp(static_cast<int>(std::ceil(b.y1 * size)), 0, size);
        for (int py = py0; py < py1; ++py) {
            for (int px = px0; px < px1; ++px) {
                int covered = 0;
                for (int sy = 0; sy < n; ++sy) {
                    for (int sx = 0; sx < n; ++sx) {
                        // Samples sit at the centres of an n x n grid within the pixel: for n = 4
                        // at 0.125, 0.375, 0.625 and 0.875.
                        const double x = (px + (sx + 0.5) / n) / size;
                        const double y = (py + (sy + 0.5) / n) / size;
                        covered += Inside(shape, x, y) ? 1 : 0;
                    }
                }
                if (covered > 0) {
                    Blend(&pixels[(static_cast<std::size_t>(py) * size + px) * 4], shape.colour,
                          static_cast<float>(covered) / static_cast<float>(n * n));
                }
            }
        }
    }
    Image image{size, std::vector<std::uint8_t>(pixels.size())};
    for (std::size_t i = 0; i < pixels.size(); ++i) {
        // Every fourth value is alpha, the only channel that still needs scaling to 0..255.
        const float v = (i % 4 == 3) ? pixels[i] * 255.0f : pixels[i];
        image.rgba[i] = static_cast<std::uint8_t>(std::clamp(std::lround(v), 0L, 255L));
    }
    return image;
}

bool WritePng(const Image& image, const std::string& file, std::string& error) {
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormatFrom(
        const_cast<std::uint8_t*>(image.rgba.data()), image.size, image.size, 32, image.size * 4, SDL_PIXELFORMAT_RGBA32);
    if (surface == nullptr) {
        error = SDL_GetError();
        return false;
    }
    const bool ok = IMG_SavePNG(surface, file.c_str()) == 0;
    if (!ok) error = IMG_GetError();
    SDL_FreeSurface(surface);
    return ok;
}

}  // namespace tools::icons
