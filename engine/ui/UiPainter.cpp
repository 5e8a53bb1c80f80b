#include "engine/ui/UiPainter.h"

#include <algorithm>
#include <cmath>

namespace engine {
namespace {

SDL_Vertex V(Vec2 p, Color c) { return SDL_Vertex{{p.x, p.y}, {c.r, c.g, c.b, c.a}, {0.0f, 0.0f}}; }

float PixelScale(const Affine2& m) { return std::sqrt(std::fabs(m.a * m.d - m.b * m.c)); }

int Segments(float pixelRadius, float span) {
    const int full = std::clamp(static_cast<int>(std::sqrt(std::max(pixelRadius, 1.0f)) * 4.0f), 8, 96);
    return std::max(2, static_cast<int>(std::ceil(static_cast<float>(full) * span / (2.0f * Pi))));
}

}  // namespace

void UiPainter::Reserve(Color color) {
    // Opaque shapes draw without blending (cheaper on the software renderer);
    // a batch holds one kind only.
    const bool blends = color.a != 255;
    if (!vertices_.empty() && blends != batchBlends_) Flush();
    batchBlends_ = blends;
}

void UiPainter::Flush() {
    if (vertices_.empty()) return;
    SDL_SetRenderDrawBlendMode(renderer_, batchBlends_ ? SDL_BLENDMODE_BLEND : SDL_BLENDMODE_NONE);
    SDL_RenderGeometry(renderer_, nullptr, vertices_.data(), static_cast<int>(vertices_.size()), indices_.data(),
                       static_cast<int>(indices_.size()));
    vertices_.clear();
    indices_.clear();
}

void UiPainter::SetClip(const std::optional<Rect>& clip) {
    Flush();
    if (clip) {
        const SDL_Rect r{static_cast<int>(std::floor(clip->x)), static_cast<int>(std::floor(clip->y)),
                         static_cast<int>(std::ceil(clip->w)), static_cast<int>(std::ceil(clip->h))};
        SDL_RenderSetClipRect(renderer_, &r);
    } else {
        SDL_RenderSetClipRect(renderer_, nullptr);
    }
}

void UiPainter::Fan(const Affine2& m, Vec2 center, float radius, float from, float to, Color color, int segments) {
    const int base = static_cast<int>(vertices_.size());
    vertices_.push_back(V(m.Apply(center), color));
    for (int i = 0; i <= segments; ++i) {
        const float a = from + (to - from) * static_cast<float>(i) / static_cast<float>(segments);
        vertices_.push_back(V(m.Apply({center.x + std::cos(a) * radius, center.y + std::sin(a) * radius}), color));
        if (i > 0) indices_.insert(indices_.end(), {base, base + i, base + i + 1});
    }
}

void UiPainter::FillRoundedRect(const Affine2& m, const Rect& r, float radius, Color color) {
    if (color.a == 0 || r.w <= 0.0f || r.h <= 0.0f) return;
    Reserve(color);
    radius = std::clamp(radius, 0.0f, std::min(r.w, r.h) * 0.5f);
    const float l = r.x, b = r.y, rt = r.x + r.w, t = r.y + r.h;
    auto quad = [&](float x0, float y0, float x1, float y1) {
        const int base = static_cast<int>(vertices_.size());
        vertices_.push_back(V(m.Apply({x0, y0}), color));
        vertices_.push_back(V(m.Apply({x1, y0}), color));
        vertices_.push_back(V(m.Apply({x1, y1}), color));
        vertices_.push_back(V(m.Apply({x0, y1}), color));
        indices_.insert(indices_.end(), {base, base + 1, base + 2, base, base + 2, base + 3});
    };
    const float pixelRadius = radius * PixelScale(m);
    if (pixelRadius < 0.5f) {
        quad(l, b, rt, t);
        return;
    }
    quad(l + radius, b, rt - radius, t);
    if (t - b > 2.0f * radius) {
        quad(l, b + radius, l + radius, t - radius);
        quad(rt - radius, b + radius, rt, t - radius);
    }
    const int n = Segments(pixelRadius, 0.5f * Pi);
    Fan(m, {rt - radius, t - radius}, radius, 0.0f, 0.5f * Pi, color, n);
    Fan(m, {l + radius, t - radius}, radius, 0.5f * Pi, Pi, color, n);
    Fan(m, {l + radius, b + radius}, radius, Pi, 1.5f * Pi, color, n);
    Fan(m, {rt - radius, b + radius}, radius, 1.5f * Pi, 2.0f * Pi, color, n);
}

void UiPainter::FillGradient(const Affine2& m, const Rect& r, Color top, Color bottom) {
    if (r.w <= 0.0f || r.h <= 0.0f) return;
    const Color probe = top.a != 255 ? top : bottom;
    Reserve(probe);
    const int base = static_cast<int>(vertices_.size());
    vertices_.push_back(V(m.Apply({r.x, r.y}), bottom));
    vertices_.push_back(V(m.Apply({r.x + r.w, r.y}), bottom));
    vertices_.push_back(V(m.Apply({r.x + r.w, r.y + r.h}), top));
    vertices_.push_back(V(m.Apply({r.x, r.y + r.h}), top));
    indices_.insert(indices_.end(), {base, base + 1, base + 2, base, base + 2, base + 3});
}

void UiPainter::FillCircle(const Affine2& m, Vec2 center, float radius, Color color) {
    if (color.a == 0 || radius <= 0.0f) return;
    Reserve(color);
    Fan(m, center, radius, 0.0f, 2.0f * Pi, color, Segments(radius * PixelScale(m), 2.0f * Pi));
}

void UiPainter::DrawTexture(SDL_Texture* texture, const Affine2& m, const Rect& r, Color tint) {
    if (texture == nullptr || tint.a == 0) return;
    Flush();
    SDL_SetTextureColorMod(texture, tint.r, tint.g, tint.b);
    SDL_SetTextureAlphaMod(texture, tint.a);
    const Vec2 p0 = m.Apply({r.x, r.y + r.h});  // top-left on screen when not turned
    const Vec2 p1 = m.Apply({r.x + r.w, r.y});
    if (std::fabs(m.b) < 1e-4f && std::fabs(m.c) < 1e-4f) {
        const float x = std::min(p0.x, p1.x);
        const float y = std::min(p0.y, p1.y);
        // Whole pixels: a text drawn at its rendered size stays a 1:1 copy, crisp.
        const SDL_FRect dst{std::round(x), std::round(y), std::round(std::fabs(p1.x - p0.x)), std::round(std::fabs(p1.y - p0.y))};
        SDL_RenderCopyF(renderer_, texture, nullptr, &dst);
        return;
    }
    // Turned: copy at the element's size around its centre, rotated.
    const float sx = std::sqrt(m.a * m.a + m.b * m.b);
    const float sy = std::sqrt(m.c * m.c + m.d * m.d);
    const Vec2 centre = m.Apply({r.x + r.w * 0.5f, r.y + r.h * 0.5f});
    const float w = r.w * sx;
    const float h = r.h * sy;
    const SDL_FRect dst{centre.x - w * 0.5f, centre.y - h * 0.5f, w, h};
    // The matrix flips y, so its x axis turns clockwise on screen for a counter-clockwise rotation.
    const double angle = static_cast<double>(std::atan2(m.b, m.a) * Rad2Deg);
    SDL_RenderCopyExF(renderer_, texture, nullptr, &dst, angle, nullptr, SDL_FLIP_NONE);
}

}  // namespace engine
