#pragma once
// Draws a mesh in its object's local units. The pixel-space copy of the mesh
// is kept until the mesh, the tint, the transform or the view changes, so a
// still shape (a lane) costs only its triangles each frame.
#include <vector>

#include "engine/render/Mesh2D.h"
#include "engine/render/Renderer.h"

namespace engine {

class ShapeRenderer : public Renderer {
public:
    ShapeRenderer() = default;
    explicit ShapeRenderer(Mesh2D mesh) : mesh_(std::move(mesh)) {}

    [[nodiscard]] const Mesh2D& Mesh() const { return mesh_; }
    // For building or changing the mesh in place.
    [[nodiscard]] Mesh2D& EditMesh() { return mesh_; }
    void SetMesh(Mesh2D mesh) { mesh_ = std::move(mesh); }
    [[nodiscard]] Color Tint() const { return tint_; }
    void SetTint(Color c) { tint_ = c; }

    void Draw(RenderContext& context) override;
    [[nodiscard]] std::uint64_t ContentVersion(const RenderContext& context) const override;

private:
    Mesh2D mesh_;
    Color tint_{};
    std::vector<SDL_Vertex> cache_;
    Affine2 cachedMatrix_{0, 0, 0, 0, 0, 0};
    std::uint32_t cachedVersion_ = ~0u;
    Color cachedTint_{};
};

}  // namespace engine
