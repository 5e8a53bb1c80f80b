#pragma once
// The geometry of a car's look, drawn in code: convex coloured polygons in the
// car's own frame (facing +y), back to front, and the collision outline.
#include <vector>

#include "engine/core/Math.h"
#include "game/data/CarData.h"

namespace game {

struct CarPart {
    enum class Layer { Shadow, Body, Detail };
    Layer layer = Layer::Body;
    std::vector<engine::Vec2> points;  // convex, counter-clockwise
    engine::Color colour;
};

// At most 8 vertices, convex, counter-clockwise: fits a physics polygon.
[[nodiscard]] std::vector<engine::Vec2> CarOutline(const CarData& car);
[[nodiscard]] std::vector<CarPart> CarDrawing(const CarData& car);

}  // namespace game
