#include "engine/render/Painter.h"

#include <algorithm>
#include <cmath>

namespace engine {
namespace {

SDL_Vertex V(Vec2 p, Color c) { return SDL_Vertex{{p.x, p.y}, ToSdl(c), {0.0f, 0.0f}}; }

}  // namespace

int Painter::Width() const {
    int w = 0;
    int h = 0;
    SDL_GetRendererOutputSize(renderer_, &w, &h);
    return w;
}

int Painter::Height() const {
    int w = 0;
    int h = 0;
    SDL_GetRendererOutputSize(renderer_, &w, &h);
    return h;
}

int Painter::CircleSegments(float radius) {
    return std::clamp(static_cast<int>(std::sqrt(std::max(radius, 1.0f)) * 4.0f), 8, 96);
}

void Painter::Clear(Color color) {
    SDL_SetRenderDrawColor(renderer_, color.r, color.g, color.b, color.a);
    SDL_RenderClear(renderer_);
}

void Painter::FillRect(const Rect& rect, Color color) {
    SDL_SetRenderDrawBlendMode(renderer_, color.a == 255 ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND);
    SDL_SetRenderDrawColor(renderer_, color.r, color.g, color.b, color.a);
    const SDL_FRect r{rect.x, rect.y, rect.w, rect.h};
    SDL_RenderFillRectF(renderer_, &r);
}

void Painter::FillRectGradient(const Rect& rect, Color top, Color bottom) {
    const SDL_Vertex v[4] = {V({rect.x, rect.y}, top), V({rect.x + rect.w, rect.y}, top),
                             V({rect.x + rect.w, rect.y + rect.h}, bottom), V({rect.x, rect.y + rect.h}, bottom)};
    const int idx[6] = {0, 1, 2, 0, 2, 3};
    Triangles(v, idx);
}

void Painter::AppendFan(Vec2 center, float radius, float fromRad, float toRad, Color color) {
    const int full = CircleSegments(radius);
    const float span = toRad - fromRad;
    const int segments = std::max(2, static_cast<int>(std::ceil(static_cast<float>(full) * std::fabs(span) / (2.0f * Pi))));
    const int base = static_cast<int>(vertices_.size());
    vertices_.push_back(V(center, color));
    for (int i = 0; i <= segments; ++i) {
        const float a = fromRad + span * static_cast<float>(i) / static_cast<float>(segments);
        vertices_.push_back(V({center.x + std::cos(a) * radius, center.y + std::sin(a) * radius}, color));
        if (i > 0) {
            indices_.push_back(base);
            indices_.push_back(base + i);
            indices_.push_back(base + i + 1);
        }
    }
}

void Painter::Flush() {
    if (!vertices_.empty()) {
        SDL_RenderGeometry(renderer_, nullptr, vertices_.data(), static_cast<int>(vertices_.size()),
                           indices_.empty() ? nullptr : indices_.data(), static_cast<int>(indices_.size()));
    }
    vertices_.clear();
    indices_.clear();
}

void Painter::FillCircle(Vec2 center, float radius, Color color) {
    if (radius <= 0.0f) return;
    AppendFan(center, radius, 0.0f, 2.0f * Pi, color);
    Flush();
}

void Painter::FillRing(Vec2 center, float innerRadius, float outerRadius, Color color, float fromDegrees,
                       float toDegrees) {
    if (outerRadius <= innerRadius) return;
    const float from = fromDegrees * Deg2Rad;
    const float span = (toDegrees - fromDegrees) * Deg2Rad;
    const int segments = std::max(
        2, static_cast<int>(std::ceil(static_cast<float>(CircleSegments(outerRadius)) * std::fabs(span) / (2.0f * Pi))));
    for (int i = 0; i <= segments; ++i) {
        const float a = from + span * static_cast<float>(i) / static_cast<float>(segments);
        const Vec2 dir{std::cos(a), std::sin(a)};
        vertices_.push_back(V(center + dir * innerRadius, color));
        vertices_.push_back(V(center + dir * outerRadius, color));
        if (i > 0) {
            const int b = 2 * (i - 1);
            indices_.insert(indices_.end(), {b, b + 1, b + 3, b, b + 3, b + 2});
        }
    }
    Flush();
}

void Painter::FillRoundedRect(const Rect& rect, float radius, Color color) {
    radius = std::clamp(radius, 0.0f, std::min(rect.w, rect.h) * 0.5f);
    if (radius < 0.5f) {
        FillRect(rect, color);
        return;
    }
    // Centre cross as quads, corners as fans.
    const float l = rect.x, t = rect.y, r = rect.x + rect.w, b = rect.y + rect.h;
    auto quad = [&](float x0, float y0, float x1, float y1) {
        const int base = static_cast<int>(vertices_.size());
        vertices_.push_back(V({x0, y0}, color));
        vertices_.push_back(V({x1, y0}, color));
        vertices_.push_back(V({x1, y1}, color));
        vertices_.push_back(V({x0, y1}, color));
        indices_.insert(indices_.end(), {base, base + 1, base + 2, base, base + 2, base + 3});
    };
    quad(l + radius, t, r - radius, b);
    quad(l, t + radius, l + radius, b - radius);
    quad(r - radius, t + radius, r, b - radius);
    AppendFan({l + radius, t + radius}, radius, Pi, 1.5f * Pi, color);
    AppendFan({r - radius, t + radius}, radius, 1.5f * Pi, 2.0f * Pi, color);
    AppendFan({r - radius, b - radius}, radius, 0.0f, 0.5f * Pi, color);
    AppendFan({l + radius, b - radius}, radius, 0.5f * Pi, Pi, color);
    Flush();
}

void Painter::FillPolygon(std::span<const Vec2> points, Color color) {
    if (points.size() < 3) return;
    for (const Vec2& p : points) vertices_.push_back(V(p, color));
    for (int i = 1; i + 1 < static_cast<int>(points.size()); ++i) indices_.insert(indices_.end(), {0, i, i + 1});
    Flush();
}

void Painter::DrawLine(Vec2 a, Vec2 b, float width, Color color) {
    const Vec2 pts[2] = {a, b};
    DrawPolyline(pts, width, color);
}

void Painter::DrawPolyline(std::span<const Vec2> points, float width, Color color, bool closed) {
    if (points.size() < 2 || width <= 0.0f) return;
    const float half = width * 0.5f;
    const std::size_t n = points.size();
    const std::size_t segments = closed ? n : n - 1;
    for (std::size_t i = 0; i < segments; ++i) {
        const Vec2 a = points[i];
        const Vec2 b = points[(i + 1) % n];
        const Vec2 d = (b - a).Normalized();
        if (d.SqrLength() == 0.0f) continue;
        const Vec2 nrm{-d.y * half, d.x * half};
        const int base = static_cast<int>(vertices_.size());
        vertices_.push_back(V(a + nrm, color));
        vertices_.push_back(V(b + nrm, color));
        vertices_.push_back(V(b - nrm, color));
        vertices_.push_back(V(a - nrm, color));
        indices_.insert(indices_.end(), {base, base + 1, base + 2, base, base + 2, base + 3});
    }
    // Round joins and caps: a disc at every vertex hides the seams.
    if (half >= 1.5f) {
        for (std::size_t i = 0; i < n; ++i) AppendFan(points[i], half, 0.0f, 2.0f * Pi, color);
    }
    Flush();
}

void Painter::DrawTexture(SDL_Texture* texture, const Rect& dst, Color tint, float angleDegrees) {
    if (texture == nullptr) return;
    SDL_SetTextureColorMod(texture, tint.r, tint.g, tint.b);
    SDL_SetTextureAlphaMod(texture, tint.a);
    const SDL_FRect r{dst.x, dst.y, dst.w, dst.h};
    if (angleDegrees == 0.0f) {
        SDL_RenderCopyF(renderer_, texture, nullptr, &r);
    } else {
        SDL_RenderCopyExF(renderer_, texture, nullptr, &r, static_cast<double>(angleDegrees), nullptr, SDL_FLIP_NONE);
    }
}

void Painter::Triangles(std::span<const SDL_Vertex> vertices, std::span<const int> indices) {
    if (vertices.empty()) return;
    SDL_RenderGeometry(renderer_, nullptr, vertices.data(), static_cast<int>(vertices.size()),
                       indices.empty() ? nullptr : indices.data(), static_cast<int>(indices.size()));
}

}  // namespace engine
