/*
 * Draws shapes and text into an in-memory SDL surface through a software renderer and writes that
 * surface as a PNG. World points pass through ToPx and reach SDL as coloured triangles; discs and
 * rings first become point lists for Polygon and Line, while Text converts its anchor and hands
 * pixels to TextPx. Check Ok after construction, because the drawing methods use the renderer
 * without testing it, and call SavePng last.
 */
#include "tools/track/Canvas.h"

#include <cmath>

#include "engine/render/PngFile.h"
#include "engine/render/ShapeCache.h"
#include "engine/core/Paths.h"

namespace tools {

Canvas::Canvas(int widthPx, int heightPx, engine::Vec2 centre_, engine::Vec2 size)
    : centre(centre_), width(widthPx), height(heightPx) {
    // The smaller ratio fits the whole world rectangle: 400 x 200 pixels for 2 x 2 units give
    // min(200, 100) = 100 pixels per unit, with spare world at the sides.
    scale = std::min(static_cast<float>(widthPx) / size.x, static_cast<float>(heightPx) / size.y);
    // A failure here is only recorded; construction goes on and Ok can still be true.
    if (TTF_WasInit() == 0 && TTF_Init() != 0) error = std::string("text: ") + TTF_GetError();
    surface = SDL_CreateRGBSurfaceWithFormat(0, widthPx, heightPx, 32, SDL_PIXELFORMAT_RGBA32);
    if (surface == nullptr) {
        error = std::string("surface: ") + SDL_GetError();
        return;
    }
    // The renderer draws into the surface's own pixels, so the surface must outlive it; the
    // destructor keeps that order.
    renderer = SDL_CreateSoftwareRenderer(surface);
    if (renderer == nullptr) {
        error = std::string("renderer: ") + SDL_GetError();
        return;
    }
    // Without blending, a translucent colour would replace what lies beneath it.
    SDL_SetRenderDrawBlendMode(renderer, SDL_BLENDMODE_BLEND);
}

Canvas::~Canvas() {
    for (auto& [size, font] : fonts) TTF_CloseFont(font);
    if (renderer != nullptr) {
        engine::ShapeCache::Release(renderer);  // a later renderer may reuse its address
        SDL_DestroyRenderer(renderer);
    }
    if (surface != nullptr) SDL_FreeSurface(surface);
}

// World y points up and pixel y down, hence the minus. At 200 pixels per unit on a 240 x 240
// picture, a point 0.3 right of and 0.3 above the centre lands at (180, 60).
SDL_FPoint Canvas::ToPx(engine::Vec2 p) const {
    return {static_cast<float>(width) * 0.5f + (p.x - centre.x) * scale,
            static_cast<float>(height) * 0.5f - (p.y - centre.y) * scale};
}

static SDL_Color ToSdl(engine::Color c) { return {c.r, c.g, c.b, c.a}; }

void Canvas::Clear(engine::Color c) {
    SDL_SetRenderDrawColor(renderer, c.r, c.g, c.b, c.a);
    SDL_RenderClear(renderer);
}

void Canvas::Polygon(const std::vector<engine::Vec2>& points, engine::Color colour) {
    if (points.size() < 3) return;
    std::vector<SDL_Vertex> vertices;
    for (const auto& p : points) vertices.push_back({ToPx(p), ToSdl(colour), {0.0f, 0.0f}});
    std::vector<int> indices;
    // A triangle fan from point 0, which covers the outline correctly only when it is convex.
    for (int i = 1; i + 1 < static_cast<int>(points.size()); ++i) {
        indices.insert(indices.end(), {0, i, i + 1});
    }
    SDL_RenderGeometry(renderer, nullptr, vertices.data(), static_cast<int>(vertices.size()), indices.data(),
                       static_cast<int>(indices.size()));
}

void Canvas::Line(const std::vector<engine::Vec2>& points, float lineWidth, engine::Color colour, bool closed) {
    const std::size_t n = points.size();
    if (n < 2) return;
    std::vector<SDL_Vertex> vertices;
    vertices.reserve(n * 2 + 2);
    const float half = lineWidth * 0.5f;
    // The normal is perpendicular to the chord between both neighbours, so adjoining segments
    // share their edge vertices and leave no gap. A closed line must repeat its first point at the
    // end: the neighbour across the seam is then points[n - 2] or points[1].
    auto normalAt = [&](std::size_t i) {
        const engine::Vec2 prev = (i > 0) ? points[i - 1] : (closed ? points[n - 2] : points[i]);
        const engine::Vec2 next = (i + 1 < n) ? points[i + 1] : (closed ? points[1] : points[i]);
        const engine::Vec2 d = (next - prev).Normalized();
        return engine::Vec2{-d.y, d.x};
    };
    for (std::size_t i = 0; i < n; ++i) {
        const engine::Vec2 nrm = normalAt(i) * half;
        vertices.push_back({ToPx(points[i] + nrm), ToSdl(colour), {0.0f, 0.0f}});
        vertices.push_back({ToPx(points[i] - nrm), ToSdl(colour), {0.0f, 0.0f}});
    }
    std::vector<int> indices;
    indices.reserve(n * 6);
    for (int i = 0; i + 1 < static_cast<int>(n); ++i) {
        // Point i owns vertices 2i and 2i + 1, one on each side. Segment 0 becomes triangles (0,
        // 1, 2) and (1, 3, 2).
        const int a = 2 * i;
        indices.insert(indices.end(), {a, a + 1, a + 2, a + 1, a + 3, a + 2});
    }
    SDL_RenderGeometry(renderer, nullptr, vertices.data(), static_cast<int>(vertices.size()), indices.data(),
                       static_cast<int>(indices.size()));
}

void Canvas::Disc(engine::Vec2 c, float radius, engine::Color colour) {
    std::vector<engine::Vec2> points;
    // About one segment per pixel of radius, so big discs stay round: 0.5 units at 200 pixels per
    // unit give 100.
    const int segments = std::max(12, static_cast<int>(radius * scale));
    for (int i = 0; i < segments; ++i) {
        const float a = static_cast<float>(i) * 2.0f * engine::Pi / static_cast<float>(segments);
        points.push_back(c + engine::Vec2{std::cos(a), std::sin(a)} * radius);
    }
    Polygon(points, colour);
}

void Canvas::Ring(engine::Vec2 c, float radius, float lineWidth, engine::Color colour) {
    std::vector<engine::Vec2> points;
    const int segments = std::max(16, static_cast<int>(radius * scale));
    // Runs to segments inclusive, so the last point repeats the first as a closed Line needs.
    for (int i = 0; i <= segments; ++i) {
        const float a = static_cast<float>(i) * 2.0f * engine::Pi / static_cast<float>(segments);
        points.push_back(c + engine::Vec2{std::cos(a), std::sin(a)} * radius);
    }
    Line(points, lineWidth, colour, true);
}

// Opens each size once and keeps it until the destructor closes it. Null means the file did not
// open, and the text methods then draw nothing.
TTF_Font* Canvas::Font(int sizePx) {
    for (auto& [size, font] : fonts) {
        if (size == sizePx) return font;
    }
    const auto file = engine::Paths::ContentDir() / "fonts" / "DejaVuSans-Bold.ttf";
    TTF_Font* font = TTF_OpenFont(file.string().c_str(), sizePx);
    if (font != nullptr) fonts.emplace_back(sizePx, font);
    return font;
}

void Canvas::TextPx(const std::string& text, int x, int y, int sizePx, engine::Color colour) {
    TTF_Font* font = Font(sizePx);
    if (font == nullptr || text.empty()) return;
    SDL_Surface* rendered = TTF_RenderUTF8_Blended(font, text.c_str(), ToSdl(colour));
    if (rendered == nullptr) return;
    SDL_Texture* texture = SDL_CreateTextureFromSurface(renderer, rendered);
    if (texture != nullptr) {
        const SDL_Rect target{x, y, rendered->w, rendered->h};
        SDL_RenderCopy(renderer, texture, nullptr, &target);
        SDL_DestroyTexture(texture);
    }
    SDL_FreeSurface(rendered);
}

void Canvas::Text(const std::string& text, engine::Vec2 at, int sizePx, engine::Color colour, bool centred) {
    TTF_Font* font = Font(sizePx);
    if (font == nullptr) return;
    int w = 0;
    int h = 0;
    TTF_SizeUTF8(font, text.c_str(), &w, &h);
    const SDL_FPoint p = ToPx(at);
    const int x = static_cast<int>(p.x) - (centred ? w / 2 : 0);
    const int y = static_cast<int>(p.y) - h / 2;
    TextPx(text, x, y, sizePx, colour);
}

void Canvas::RectPx(int x, int y, int w, int h, engine::Color c) {
    SDL_SetRenderDrawColor(renderer, c.r, c.g, c.b, c.a);
    const SDL_Rect r{x, y, w, h};
    SDL_RenderFillRect(renderer, &r);
}

bool Canvas::SavePng(const std::string& file) {
    // Presenting flushes queued drawing commands into the surface, which must happen before its
    // pixels are written.
    SDL_RenderPresent(renderer);
    error = engine::WritePng(surface, file);
    return error.empty();
}

}  // namespace tools
