#pragma once
// Draws a car's look (shadow, body, windows, lights) from its content in
// code: the body as coloured triangles in the car's frame (opaque ones
// without blending), the translucent shadow as a baked texture copied turned;
// the shadow falls the same way in the world whatever the heading. Fades
// while the car blinks.
#include <SDL.h>

#include <cstdint>
#include <vector>

#include "engine/core/Object.h"
#include "engine/render/Renderer.h"
#include "game/data/CarData.h"
#include "game/data/CarShape.h"

namespace game {

class CarAnimator;

class CarRenderer : public engine::Renderer {
public:
    explicit CarRenderer(const CarData& car);

    void Awake() override;
    void Draw(engine::RenderContext& context) override;

private:
    bool DrawShadow(engine::RenderContext& context, const engine::Affine2& toPixel, engine::Vec2 shift, float alpha);

    std::vector<CarPart> parts;
    std::vector<engine::Vec2> shadowPoints;  // car frame, unshifted
    engine::Color shadowColour;
    engine::Rect shadowBounds;
    std::uint64_t shadowId = 0;
    std::uint64_t shadowScaleKey = 0;
    std::vector<engine::Vec2> shadowPixels;  // at the scale of shadowScaleKey
    SDL_Point shadowSize{0, 0};
    engine::Vec2 shadowPivot;
    engine::Vec2 shadowOffset;
    engine::Ref<CarAnimator> animator;
    std::vector<SDL_Vertex> vertices;
    std::vector<int> indices;
};

}  // namespace game
