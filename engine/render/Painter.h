#pragma once
// Immediate drawing on an SDL renderer in pixel coordinates (y down):
// filled shapes and thick lines as vertex-coloured triangles, which the
// software renderer draws fast.
#include <SDL.h>

#include <span>
#include <vector>

#include "engine/core/Math.h"
#include "engine/core/Transform.h"

namespace engine {

class Mesh2D;
class TriangleRasterizer;

class Painter {
public:
    explicit Painter(SDL_Renderer* renderer) : renderer_(renderer) {}

    [[nodiscard]] SDL_Renderer* Sdl() const { return renderer_; }
    [[nodiscard]] int Width() const;
    [[nodiscard]] int Height() const;

    void Clear(Color color);
    void FillRect(const Rect& rect, Color color);
    // Vertical gradient drawn as bands of flat colour: full-screen gradients
    // stay cheap on the software renderer.
    void FillRectGradient(const Rect& rect, Color top, Color bottom);
    void FillRoundedRect(const Rect& rect, float radius, Color color);
    void FillCircle(Vec2 center, float radius, Color color);
    void FillRing(Vec2 center, float innerRadius, float outerRadius, Color color, float fromDegrees = 0.0f,
                  float toDegrees = 360.0f);
    // Convex or star-shaped around its first point.
    void FillPolygon(std::span<const Vec2> points, Color color);
    // Thick line with round joins and caps.
    void DrawPolyline(std::span<const Vec2> points, float width, Color color, bool closed = false);
    void DrawLine(Vec2 a, Vec2 b, float width, Color color);
    void DrawTexture(SDL_Texture* texture, const Rect& dst, Color tint = {}, float angleDegrees = 0.0f);
    // Raw triangles (indices may be empty). Opaque ones skip blending.
    void Triangles(std::span<const SDL_Vertex> vertices, std::span<const int> indices = {}, bool opaque = false);
    // Thin translucent triangles (ribbons): blended in place through a white
    // texture, where plain blended triangles each cost the software renderer
    // a temporary surface (four allocations).
    void ThinTriangles(std::span<const SDL_Vertex> vertices, std::span<const int> indices);
    // A mesh through a matrix (to pixels), tinted.
    void DrawMesh(const Mesh2D& mesh, const Affine2& toPixel, Color tint = {});

    // Clips drawing to a pixel rectangle; null draws everywhere again.
    void SetClip(const Rect* rect);

    // While set, clears, rectangles and triangles go into these pixels
    // instead of through SDL (the still image); null: SDL again. Anything
    // else still goes to SDL, where DrawCalls counts it for the caller.
    void SetPixelTarget(TriangleRasterizer* pixels) { pixels_ = pixels; }

    // Segments for a circle of this radius in pixels: smooth, but not wasteful.
    [[nodiscard]] static int CircleSegments(float radius);

private:
    void AppendFan(Vec2 center, float radius, float fromRad, float toRad, Color color);
    // A translucent whole disc or ring blended straight into the software screen; false when it cannot be.
    bool BlendRing(Vec2 center, float inner, float outer, Color color);
    void Flush();
    // Draws translucent triangles in runs of opaque and translucent ones; false when that cannot be done here (not drawn).
    bool BlendInRuns(std::span<const SDL_Vertex> vertices, std::span<const int> indices);

    SDL_Renderer* renderer_;
    TriangleRasterizer* pixels_ = nullptr;
    std::vector<SDL_Vertex> vertices_;  // reused between calls
    std::vector<SDL_Vertex> scratch_;
    std::vector<int> indices_;
    std::vector<int> sequence_;
};

[[nodiscard]] inline SDL_Color ToSdl(Color c) { return {c.r, c.g, c.b, c.a}; }

}  // namespace engine
