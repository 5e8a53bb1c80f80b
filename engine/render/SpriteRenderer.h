#pragma once
// A sprite: a texture of a given size in world units, or a shape (a mesh in
// local units, shared between copies of a template), placed by a pivot,
// tinted, drawn in sorting order. Shapes are vertex-coloured triangles, which
// the software renderer draws fast at any angle; turned textures are slow
// there, so cars and roads are shapes.
#include <SDL.h>

#include <memory>
#include <vector>

#include "engine/render/Mesh2D.h"
#include "engine/render/Renderer.h"

namespace engine {

class SpriteRenderer : public Renderer {
public:
    void SetShape(std::shared_ptr<const Mesh2D> shape);
    [[nodiscard]] const std::shared_ptr<const Mesh2D>& Shape() const { return shape_; }
    // The texture is not owned; it must outlive the renderer.
    void SetTexture(SDL_Texture* texture, Vec2 sizeInUnits);
    [[nodiscard]] SDL_Texture* Texture() const { return texture_; }

    // Point of the sprite's bounds that sits on the object's position:
    // (0, 0) bottom-left, (0.5, 0.5) centre, (1, 1) top-right.
    [[nodiscard]] Vec2 Pivot() const { return pivot_; }
    void SetPivot(Vec2 normalized) { pivot_ = normalized; }
    [[nodiscard]] Color GetColor() const { return color_; }
    void SetColor(Color tint) { color_ = tint; }
    // Bounds in local units (x, y = bottom-left), pivot applied.
    [[nodiscard]] Rect LocalBounds() const;

    void Draw(RenderContext& context) override;

private:
    [[nodiscard]] Rect RawBounds() const;

    std::shared_ptr<const Mesh2D> shape_;
    SDL_Texture* texture_ = nullptr;
    Vec2 size_{1, 1};
    Vec2 pivot_{0.5f, 0.5f};
    Color color_{};
    std::vector<SDL_Vertex> scratch_;
};

}  // namespace engine
