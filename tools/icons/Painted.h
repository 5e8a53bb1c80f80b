#pragma once
// Draws a mark through the engine's painter on an off-screen surface, large,
// then shrinks it with an area average: the painter's triangles have hard
// edges, and the average gives the icon smooth ones.
#include <functional>

#include "engine/core/Math.h"
#include "tools/icons/Image.h"

namespace engine {
class Painter;
}

namespace tools::icons {

using PaintMark = std::function<void(engine::Painter&, engine::Vec2 centre, float size)>;

// False (error filled) when no software renderer could be made.
[[nodiscard]] bool RenderPainted(const PaintMark& paint, int size, Image& out, std::string& error, int supersample = 4);

}  // namespace tools::icons
