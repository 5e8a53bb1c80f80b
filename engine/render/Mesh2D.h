#pragma once
// Vertex-coloured triangles built once and drawn many times: lanes, car
// bodies, markers. Coordinates are whatever space the owner picks (local
// units for renderers, pixels for the painter). Untextured coloured triangles
// are what the software renderer draws fastest.
#include <SDL.h>

#include <cstdint>
#include <span>
#include <vector>

#include "engine/core/Math.h"
#include "engine/core/Transform.h"

namespace engine {

class Mesh2D {
public:
    void Clear();
    [[nodiscard]] bool Empty() const { return indices_.empty(); }
    [[nodiscard]] const std::vector<SDL_Vertex>& Vertices() const { return vertices_; }
    [[nodiscard]] const std::vector<int>& Indices() const { return indices_; }
    // Changes whenever the mesh changes, so users can keep derived data.
    [[nodiscard]] std::uint32_t Version() const { return version_; }
    // Every vertex fully opaque: drawn without blending, which is faster.
    [[nodiscard]] bool Opaque() const { return translucent_ == 0; }
    // Bounding box (x, y = smallest corner).
    [[nodiscard]] Rect Bounds() const;

    // Curves get about one segment per `detail` units of arc at radius 1;
    // set it to 1 / (expected pixels per unit) for local meshes. Default: pixels.
    void SetDetail(float pixelsPerUnit) { pixelsPerUnit_ = pixelsPerUnit > 0.0f ? pixelsPerUnit : 1.0f; }

    void AddTriangle(Vec2 a, Vec2 b, Vec2 c, Color color);
    void AddQuad(Vec2 a, Vec2 b, Vec2 c, Vec2 d, Color color);
    void AddRect(const Rect& r, Color color);
    // Colour changes along y from the rectangle's first edge (y) to its second (y + h).
    void AddGradientRect(const Rect& r, Color atY, Color atYPlusH);
    void AddRoundedRect(const Rect& r, float radius, Color color);
    // Convex, or star-shaped around its first point.
    void AddPolygon(std::span<const Vec2> points, Color color);
    void AddCircle(Vec2 center, float radius, Color color);
    void AddRing(Vec2 center, float innerRadius, float outerRadius, Color color, float fromDegrees = 0.0f,
                 float toDegrees = 360.0f);
    // A thick line: mitred where it bends gently, round joins where it turns
    // sharply, round caps on open ends. Overlap-free along smooth curves.
    void AddPolyline(std::span<const Vec2> points, float width, Color color, bool closed = false);
    void Append(const Mesh2D& other);

    [[nodiscard]] int CircleSegments(float radius) const;

private:
    int Vertex(Vec2 p, Color c);
    void Fan(Vec2 center, float radius, float fromRad, float toRad, Color color);
    void Touch(Color c);

    std::vector<SDL_Vertex> vertices_;
    std::vector<int> indices_;
    std::uint32_t version_ = 0;
    std::size_t translucent_ = 0;
    float pixelsPerUnit_ = 1.0f;
};

// Copies the mesh's vertices through a matrix and a tint into out.
void TransformVertices(const Mesh2D& mesh, const Affine2& m, Color tint, std::vector<SDL_Vertex>& out);

}  // namespace engine
