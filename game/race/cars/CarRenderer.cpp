#include "game/race/cars/CarRenderer.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "engine/core/GameObject.h"
#include "engine/render/Damage.h"
#include "engine/render/DrawCalls.h"
#include "engine/render/Painter.h"
#include "engine/render/ShapeCache.h"
#include "engine/render/RenderSystem.h"
#include "game/race/cars/CarAnimator.h"

namespace game {

CarRenderer::CarRenderer(const CarData& car) : parts(CarDrawing(car)), shadowOffset(car.look.shadowOffset) {
    // The shadow is cast in the world: keep it unshifted in the car's frame.
    for (CarPart& p : parts) {
        if (p.layer != CarPart::Layer::Shadow) continue;
        for (engine::Vec2& v : p.points) v -= shadowOffset;
    }
    // One shadow polygon is baked into a texture; more than one stays geometry.
    const auto shadows = std::count_if(parts.begin(), parts.end(), [](const CarPart& p) { return p.layer == CarPart::Layer::Shadow; });
    const auto it = std::find_if(parts.begin(), parts.end(), [](const CarPart& p) { return p.layer == CarPart::Layer::Shadow; });
    if (shadows != 1 || it->points.size() < 3) return;
    shadowPoints = it->points;
    shadowColour = it->colour;
    float l = shadowPoints[0].x, r = l, b = shadowPoints[0].y, t = b;
    // The polygon's own name: equal shadows share one texture.
    std::uint64_t h = 1469598103934665603ull;
    auto mix = [&h](float v) {
        std::uint32_t bits = 0;
        std::memcpy(&bits, &v, sizeof bits);
        h = (h ^ bits) * 1099511628211ull;
    };
    for (const engine::Vec2& p : shadowPoints) {
        l = std::min(l, p.x);
        r = std::max(r, p.x);
        b = std::min(b, p.y);
        t = std::max(t, p.y);
        mix(p.x);
        mix(p.y);
    }
    mix(static_cast<float>(shadowColour.a));
    shadowBounds = {l, b, r - l, t - b};
    shadowId = h & 0xFFFFFFFFFFull;
}

void CarRenderer::Awake() { animator = gameObject().GetComponentInParent<CarAnimator>(); }

bool CarRenderer::DrawShadow(engine::RenderContext& context, const engine::Affine2& toPixel, engine::Vec2 shift, float alpha) {
    // The shadow, soft-edged, baked once per scale and copied turned: a blended
    // polygon costs the software renderer a temporary surface per triangle.
    const float scale = std::sqrt(std::fabs(toPixel.a * toPixel.d - toPixel.b * toPixel.c));
    if (shadowPoints.empty() || scale <= 0.0f) return false;
    const auto quantised = static_cast<std::uint64_t>(std::lround(scale * 16.0f));
    if (quantised != shadowScaleKey) {
        shadowScaleKey = quantised;
        const float s = static_cast<float>(quantised) / 16.0f;
        shadowPixels.clear();
        // Local units (y up) to texture pixels (y down), a pixel of margin all round.
        for (const engine::Vec2& p : shadowPoints) shadowPixels.push_back({(p.x - shadowBounds.x) * s + 1.0f, (shadowBounds.y + shadowBounds.h - p.y) * s + 1.0f});
        shadowSize = {static_cast<int>(std::ceil(shadowBounds.w * s)) + 2, static_cast<int>(std::ceil(shadowBounds.h * s)) + 2};
        shadowPivot = {-shadowBounds.x * s + 1.0f, (shadowBounds.y + shadowBounds.h) * s + 1.0f};
    }
    SDL_Renderer* sdl = context.painter.Sdl();
    SDL_Texture* t = engine::ShapeCache::For(sdl).Polygon(shadowId ^ (shadowScaleKey << 40), shadowSize.x, shadowSize.y,
                                                           shadowPixels, shadowColour);
    if (t == nullptr) return false;
    const engine::Vec2 at = toPixel.Apply({0.0f, 0.0f}) + shift;
    const SDL_FRect dst{at.x - shadowPivot.x, at.y - shadowPivot.y, static_cast<float>(shadowSize.x), static_cast<float>(shadowSize.y)};
    const SDL_FPoint centre{shadowPivot.x, shadowPivot.y};
    // The matrix flips y: its x axis turns clockwise on screen for a counter-clockwise turn.
    const double angle = static_cast<double>(std::atan2(toPixel.b, toPixel.a) * engine::Rad2Deg);
    SDL_SetTextureAlphaMod(t, static_cast<Uint8>(std::clamp(alpha, 0.0f, 1.0f) * 255.0f + 0.5f));
    engine::DrawCalls::CopyTurned(sdl, t, nullptr, &dst, angle, &centre);
    // Turned about the pivot, the picture stays within its farthest corner's distance.
    const float fx = std::max(shadowPivot.x, static_cast<float>(shadowSize.x) - shadowPivot.x);
    const float fy = std::max(shadowPivot.y, static_cast<float>(shadowSize.y) - shadowPivot.y);
    const float reach = std::sqrt(fx * fx + fy * fy) + 1.0f;
    engine::Damage::Note(sdl, at.x - reach, at.y - reach, at.x + reach, at.y + reach);
    return true;
}

void CarRenderer::Draw(engine::RenderContext& context) {
    const engine::Affine2 toPixel = context.ToPixel(transform());
    const engine::Vec2 shadowShift = context.view.Matrix().ApplyVector(shadowOffset);
    const float alpha = animator ? animator->Alpha() : 1.0f;
    const bool shadowCopied = DrawShadow(context, toPixel, shadowShift, alpha * alpha);
    vertices.clear();
    indices.clear();
    bool opaque = true;
    for (const CarPart& part : parts) {
        const bool shadow = part.layer == CarPart::Layer::Shadow;
        if (shadow && shadowCopied) continue;
        SDL_Color c = engine::ToSdl(part.colour);
        c.a = static_cast<Uint8>(static_cast<float>(c.a) * (shadow ? alpha * alpha : alpha));
        opaque = opaque && c.a == 255;
        const int base = static_cast<int>(vertices.size());
        for (const engine::Vec2& p : part.points) {
            engine::Vec2 px = toPixel.Apply(p);
            if (shadow) px += shadowShift;
            vertices.push_back({{px.x, px.y}, c, {0.0f, 0.0f}});
        }
        for (int k = 1; k + 1 < static_cast<int>(part.points.size()); ++k) indices.insert(indices.end(), {base, base + k, base + k + 1});
    }
    // Opaque triangles skip blending: no temporary surfaces, several times faster.
    context.painter.Triangles(vertices, indices, opaque);
}

}  // namespace game
