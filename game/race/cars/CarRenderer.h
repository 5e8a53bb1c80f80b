#pragma once
// Draws a car's look (shadow, body, windows, lights) from its content in
// code, as coloured triangles in the car's frame; the shadow falls the same
// way in the world whatever the heading. Fades while the car blinks.
#include <SDL.h>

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
    std::vector<CarPart> parts;
    engine::Vec2 shadowOffset;
    engine::Ref<CarAnimator> animator;
    std::vector<SDL_Vertex> vertices;
    std::vector<int> indices;
};

}  // namespace game
