#pragma once
// Vertex-coloured triangles in world units, built once and drawn every frame:
// the road, the backdrop, checkpoint bands. The pixel copy is redone only when
// the view changes, so a still mesh costs one geometry call per frame.
#include <SDL.h>

#include <span>
#include <vector>

#include "engine/core/Math.h"
#include "engine/core/Transform.h"

namespace engine {
class Painter;
}

namespace game {

class WorldMesh {
public:
    void Clear();
    [[nodiscard]] bool Empty() const { return indices.empty(); }
    [[nodiscard]] std::size_t TriangleCount() const { return indices.size() / 3; }

    void AddTriangle(engine::Vec2 a, engine::Vec2 b, engine::Vec2 c, engine::Color colour);
    void AddQuad(engine::Vec2 a, engine::Vec2 b, engine::Vec2 c, engine::Vec2 d, engine::Color colour);
    // Convex, or star-shaped around its first point.
    void AddPolygon(std::span<const engine::Vec2> points, engine::Color colour);
    void AddCircle(engine::Vec2 centre, float radius, engine::Color colour, int segments = 0);
    // A band of this width along a smooth polyline, mitred at its points; colours may
    // fade along it (one per point, or a single one).
    void AddStrip(std::span<const engine::Vec2> points, float width, std::span<const engine::Color> colours);
    void AddStrip(std::span<const engine::Vec2> points, float width, engine::Color colour) {
        AddStrip(points, width, std::span<const engine::Color>(&colour, 1));
    }
    void Append(const WorldMesh& other);

    // Draws through a world-to-pixel matrix, tinted (alpha only matters for fades).
    void Draw(engine::Painter& painter, const engine::Affine2& toPixel, float alpha = 1.0f);

private:
    int Vertex(engine::Vec2 p, engine::Color c);

    std::vector<engine::Vec2> positions;
    std::vector<SDL_Color> colours;
    std::vector<int> indices;
    // Pixel copy for the last matrix and alpha.
    std::vector<SDL_Vertex> pixels;
    engine::Affine2 cachedMatrix{0, 0, 0, 0, 0, 0};
    float cachedAlpha = -1.0f;
    std::size_t cachedCount = ~std::size_t{0};
};

// Every n-th point of a dense polyline, always keeping the last one.
[[nodiscard]] std::vector<engine::Vec2> Thin(std::span<const engine::Vec2> points, std::size_t every);

}  // namespace game
