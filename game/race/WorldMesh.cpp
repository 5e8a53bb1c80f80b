/*
 * Collects shapes as indexed triangles and draws them through a cached pixel copy. Positions and
 * colours run in parallel, one entry per vertex, and every three indices form a triangle. Shapes
 * only append, and Clear is the one way to remove them, so the vertex count is enough to notice
 * added geometry. Draw redoes the pixel copy when that count, the matrix or the alpha differs from
 * the last time.
 */
#include "game/race/WorldMesh.h"

#include <algorithm>
#include <cmath>

#include "engine/render/Painter.h"

namespace game {

using engine::Vec2;

namespace {
// Compares exactly, without tolerance, so even a tiny camera movement refreshes the pixel copy.
bool SameMatrix(const engine::Affine2& x, const engine::Affine2& y) {
    return x.a == y.a && x.b == y.b && x.c == y.c && x.d == y.d && x.tx == y.tx && x.ty == y.ty;
}
}  // namespace

void WorldMesh::Clear() {
    positions.clear();
    colours.clear();
    indices.clear();
    // A count no mesh reaches. Without it, a mesh cleared and refilled with as many vertices as
    // before would be drawn from the old pixel copy, as could happen to a trail rebuilt each
    // frame.
    cachedCount = ~std::size_t{0};
}

// Keeps positions and colours the same length. Returns the new vertex's index; callers rely on the
// following vertices being numbered consecutively from it.
int WorldMesh::Vertex(Vec2 p, engine::Color c) {
    positions.push_back(p);
    colours.push_back(engine::ToSdl(c));
    return static_cast<int>(positions.size() - 1);
}

void WorldMesh::AddTriangle(Vec2 a, Vec2 b, Vec2 c, engine::Color colour) {
    const int i = Vertex(a, colour);
    Vertex(b, colour);
    Vertex(c, colour);
    indices.insert(indices.end(), {i, i + 1, i + 2});
}

void WorldMesh::AddQuad(Vec2 a, Vec2 b, Vec2 c, Vec2 d, engine::Color colour) {
    const int i = Vertex(a, colour);
    Vertex(b, colour);
    Vertex(c, colour);
    Vertex(d, colour);
    // Splits along the diagonal from a to c, so the corners must be given in order around the
    // outline.
    indices.insert(indices.end(), {i, i + 1, i + 2, i, i + 2, i + 3});
}

void WorldMesh::AddPolygon(std::span<const Vec2> points, engine::Color colour) {
    if (points.size() < 3) return;
    const int base = static_cast<int>(positions.size());
    for (const Vec2& p : points) Vertex(p, colour);
    // A fan around the first point: five points give the triangles 0-1-2, 0-2-3 and 0-3-4.
    for (int k = 1; k + 1 < static_cast<int>(points.size()); ++k) indices.insert(indices.end(), {base, base + k, base + k + 1});
}

void WorldMesh::AddCircle(Vec2 centre, float radius, engine::Color colour, int segments) {
    // Larger circles get more segments: radius 0.25 gives 22, while very small ones stay at 10 and
    // large ones stop at 40.
    if (segments <= 0) segments = std::clamp(static_cast<int>(radius * 90.0f), 10, 40);
    const int base = Vertex(centre, colour);
    for (int k = 0; k < segments; ++k) {
        const float a = 2.0f * engine::Pi * static_cast<float>(k) / static_cast<float>(segments);
        Vertex(centre + Vec2{std::cos(a), std::sin(a)} * radius, colour);
    }
    // The modulo joins the last rim vertex back to the first, closing the circle.
    for (int k = 0; k < segments; ++k) indices.insert(indices.end(), {base, base + 1 + k, base + 1 + (k + 1) % segments});
}

void WorldMesh::AddStrip(std::span<const Vec2> points, float width, std::span<const engine::Color> fade) {
    if (points.size() < 2 || fade.empty()) return;
    const float half = width * 0.5f;
    const std::size_t n = points.size();
    const int base = static_cast<int>(positions.size());
    for (std::size_t i = 0; i < n; ++i) {
        // The end points have only one neighbouring segment, which then serves as both incoming
        // and outgoing direction.
        const Vec2 in = i > 0 ? (points[i] - points[i - 1]).Normalized() : (points[1] - points[0]).Normalized();
        const Vec2 out = i + 1 < n ? (points[i + 1] - points[i]).Normalized() : in;
        Vec2 dir = (in + out).Normalized();
        // On a full reversal the two directions cancel out and leave no usable average.
        if (dir.SqrLength() < 0.5f) dir = out;  // a turn back on itself
        const Vec2 normal{-dir.y, dir.x};
        // Mitre length, limited so sharp bends do not spike.
        const float cosHalf = std::max(0.5f, Vec2::Dot(normal, Vec2{-out.y, out.x}));
        // On a straight stretch the offset is half the width; a right-angled bend lengthens it by
        // about 1.41, and the limit of 0.5 on cosHalf caps it at twice the half width.
        const Vec2 offset = normal * (half / cosHalf);
        // With fewer colours than points, the last colour carries on to the end.
        const engine::Color c = fade.size() == 1 ? fade[0] : fade[std::min(i, fade.size() - 1)];
        Vertex(points[i] + offset, c);
        Vertex(points[i] - offset, c);
    }
    for (int i = 0; i + 1 < static_cast<int>(n); ++i) {
        const int a = base + 2 * i;
        // Point i owns vertices 2i and 2i + 1, one on each side, so each segment joins two
        // neighbouring pairs with two triangles.
        indices.insert(indices.end(), {a, a + 1, a + 3, a, a + 3, a + 2});
    }
}

void WorldMesh::Append(const WorldMesh& other) {
    const int base = static_cast<int>(positions.size());
    positions.insert(positions.end(), other.positions.begin(), other.positions.end());
    colours.insert(colours.end(), other.colours.begin(), other.colours.end());
    // The other mesh counts its vertices from 0, so its indices are shifted past those already
    // here.
    for (int i : other.indices) indices.push_back(base + i);
}

void WorldMesh::Draw(engine::Painter& painter, const engine::Affine2& toPixel, float alpha) {
    if (indices.empty()) return;
    if (cachedCount != positions.size() || cachedAlpha != alpha || !SameMatrix(cachedMatrix, toPixel)) {
        pixels.resize(positions.size());
        for (std::size_t i = 0; i < positions.size(); ++i) {
            const Vec2 p = toPixel.Apply(positions[i]);
            SDL_Color c = colours[i];
            // Negative alpha is raised to 0 first, because converting a negative float to Uint8 is
            // undefined.
            if (alpha < 1.0f) c.a = static_cast<Uint8>(static_cast<float>(c.a) * std::max(0.0f, alpha));
            pixels[i] = SDL_Vertex{SDL_FPoint{p.x, p.y}, c, SDL_FPoint{0.0f, 0.0f}};
        }
        cachedMatrix = toPixel;
        cachedAlpha = alpha;
        cachedCount = positions.size();
    }
    painter.Triangles(pixels, indices);
}

std::vector<Vec2> Thin(std::span<const Vec2> points, std::size_t every) {
    std::vector<Vec2> out;
    if (points.empty()) return out;
    // A step of 0 would never advance the loop.
    every = std::max<std::size_t>(every, 1);
    for (std::size_t i = 0; i < points.size(); i += every) out.push_back(points[i]);
    // Ten points with a step of 4 keep 0, 4 and 8, then add 9; with nine points, 8 is already the
    // last and is not doubled.
    if (out.back() != points.back()) out.push_back(points.back());
    return out;
}

}  // namespace game
