#include "game/race/cars/CarRenderer.h"

#include "engine/core/GameObject.h"
#include "engine/render/Painter.h"
#include "engine/render/RenderSystem.h"
#include "game/race/cars/CarAnimator.h"

namespace game {

CarRenderer::CarRenderer(const CarData& car) : parts(CarDrawing(car)), shadowOffset(car.look.shadowOffset) {
    // The shadow is cast in the world: keep it unshifted in the car's frame.
    for (CarPart& p : parts) {
        if (p.layer != CarPart::Layer::Shadow) continue;
        for (engine::Vec2& v : p.points) v -= shadowOffset;
    }
}

void CarRenderer::Awake() { animator = gameObject().GetComponentInParent<CarAnimator>(); }

void CarRenderer::Draw(engine::RenderContext& context) {
    const engine::Affine2 toPixel = context.ToPixel(transform());
    const engine::Vec2 shadowShift = context.view.Matrix().ApplyVector(shadowOffset);
    const float alpha = animator ? animator->Alpha() : 1.0f;
    vertices.clear();
    indices.clear();
    for (const CarPart& part : parts) {
        const bool shadow = part.layer == CarPart::Layer::Shadow;
        SDL_Color c = engine::ToSdl(part.colour);
        c.a = static_cast<Uint8>(static_cast<float>(c.a) * (shadow ? alpha * alpha : alpha));
        const int base = static_cast<int>(vertices.size());
        for (const engine::Vec2& p : part.points) {
            engine::Vec2 px = toPixel.Apply(p);
            if (shadow) px += shadowShift;
            vertices.push_back({{px.x, px.y}, c, {0.0f, 0.0f}});
        }
        for (int k = 1; k + 1 < static_cast<int>(part.points.size()); ++k) indices.insert(indices.end(), {base, base + k, base + k + 1});
    }
    context.painter.Triangles(vertices, indices);
}

}  // namespace game
