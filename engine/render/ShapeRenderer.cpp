/*
 * Turns a mesh into pixel-space triangles, and redoes that work only when the matrix, mesh
 * version, tint or vertex count differs from the last draw. ContentVersion hashes those same
 * inputs, bar the vertex count, on top of the base class's value.
 */
#include "engine/render/ShapeRenderer.h"

#include <cstring>

#include "engine/render/Painter.h"

namespace engine {
namespace {
bool Same(const Affine2& x, const Affine2& y) {
    return x.a == y.a && x.b == y.b && x.c == y.c && x.d == y.d && x.tx == y.tx && x.ty == y.ty;
}
}  // namespace

std::uint64_t ShapeRenderer::ContentVersion(const RenderContext& ctx) const {
    // Mixes everything the picture depends on.
    const Affine2 m = ctx.ToPixel(transform());
    std::uint64_t h = Renderer::ContentVersion(ctx) * 1000003u + mesh_.Version();
    const float parts[6] = {m.a, m.b, m.c, m.d, m.tx, m.ty};
    for (float f : parts) {
        std::uint32_t bits = 0;
        std::memcpy(&bits, &f, sizeof bits);
        // Order matters: each step multiplies what came before, so swapping two matrix terms gives
        // another value.
        h = (h ^ bits) * 1099511628211u;
    }
    const std::uint32_t tint = static_cast<std::uint32_t>(tint_.r) << 24 | static_cast<std::uint32_t>(tint_.g) << 16 |
                               static_cast<std::uint32_t>(tint_.b) << 8 | tint_.a;
    return (h ^ tint) * 1099511628211u;
}

void ShapeRenderer::Draw(RenderContext& ctx) {
    if (mesh_.Empty()) return;
    const Affine2 m = ctx.ToPixel(transform());
    // The floats are compared exactly, so even the smallest movement rebuilds the vertices.
    if (!Same(m, cachedMatrix_) || mesh_.Version() != cachedVersion_ || !(tint_ == cachedTint_) ||
        cache_.size() != mesh_.Vertices().size()) {
        TransformVertices(mesh_, m, tint_, cache_);
        cachedMatrix_ = m;
        cachedVersion_ = mesh_.Version();
        cachedTint_ = tint_;
    }
    ctx.painter.Triangles(cache_, mesh_.Indices(), mesh_.Opaque() && tint_.a == 255);
}

}  // namespace engine
