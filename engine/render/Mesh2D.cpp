/*
 * Builds triangle lists on the CPU. Shape methods append coloured vertices to one array and
 * triples of indices into it to another, so earlier shapes keep their indices as later ones
 * arrive. Rectangles, discs, rounded corners and line caps are assembled from a few shared pieces,
 * and thick lines also carry vertex pairs from one point to the next. Alongside the arrays run a
 * count of non-opaque vertices and a version number that moves on when geometry is added or
 * cleared. A separate function writes a moved and tinted copy of the vertices, in the same order,
 * for use with the mesh's own indices.
 */
#include "engine/render/Mesh2D.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace engine {
namespace {

SDL_Color Sdl(Color c) { return {c.r, c.g, c.b, c.a}; }
// Quarter turn that keeps the length: (1, 0) becomes (0, 1). AddPolyline uses it as the normal
// towards a line's L side.
Vec2 Perp(Vec2 d) { return {-d.y, d.x}; }

}  // namespace

// The version goes up rather than back to 0, so data derived from the old contents can't be
// mistaken for current. The detail set by SetDetail is kept.
void Mesh2D::Clear() {
    vertices_.clear();
    indices_.clear();
    translucent_ = 0;
    ++version_;
}

Rect Mesh2D::Bounds() const {
    if (vertices_.empty()) return {};
    // The upper bounds start at minus max because numeric_limits<float>::min() is the smallest
    // positive value, which would be wrong for shapes at negative coordinates.
    float x0 = std::numeric_limits<float>::max(), y0 = x0, x1 = -x0, y1 = -x0;
    for (const auto& v : vertices_) {
        x0 = std::min(x0, v.position.x);
        y0 = std::min(y0, v.position.y);
        x1 = std::max(x1, v.position.x);
        y1 = std::max(y1, v.position.y);
    }
    return {x0, y0, x1 - x0, y1 - y0};
}

// The count grows with the square root of the scaled radius, so big circles stay affordable: 16
// gives 16 segments, 100 gives 40. The limits of 8 and 96 are reached at 4 and 576.
int Mesh2D::CircleSegments(float radius) const {
    return std::clamp(static_cast<int>(std::sqrt(std::max(radius * pixelsPerUnit_, 1.0f)) * 4.0f), 8, 96);
}

// Opaque() relies on this count, so vertices must enter through Vertex, or bring their count along
// as in Append.
void Mesh2D::Touch(Color c) {
    if (c.a != 255) ++translucent_;
}

// Returns the new vertex's index. It leaves the version alone; the calling shape raises it once
// its indices are in too.
int Mesh2D::Vertex(Vec2 p, Color c) {
    vertices_.push_back(SDL_Vertex{{p.x, p.y}, Sdl(c), {0.0f, 0.0f}});
    Touch(c);
    return static_cast<int>(vertices_.size()) - 1;
}

void Mesh2D::AddTriangle(Vec2 a, Vec2 b, Vec2 c, Color color) {
    const int i = Vertex(a, color);
    Vertex(b, color);
    Vertex(c, color);
    indices_.insert(indices_.end(), {i, i + 1, i + 2});
    ++version_;
}

// Split along the a-c diagonal, so corners must be given in order around the outline.
void Mesh2D::AddQuad(Vec2 a, Vec2 b, Vec2 c, Vec2 d, Color color) {
    const int i = Vertex(a, color);
    Vertex(b, color);
    Vertex(c, color);
    Vertex(d, color);
    indices_.insert(indices_.end(), {i, i + 1, i + 2, i, i + 2, i + 3});
    ++version_;
}

void Mesh2D::AddRect(const Rect& r, Color color) {
    AddQuad({r.x, r.y}, {r.x + r.w, r.y}, {r.x + r.w, r.y + r.h}, {r.x, r.y + r.h}, color);
}

void Mesh2D::AddGradientRect(const Rect& r, Color atY, Color atYPlusH) {
    const int i = Vertex({r.x, r.y}, atY);
    Vertex({r.x + r.w, r.y}, atY);
    Vertex({r.x + r.w, r.y + r.h}, atYPlusH);
    Vertex({r.x, r.y + r.h}, atYPlusH);
    indices_.insert(indices_.end(), {i, i + 1, i + 2, i, i + 2, i + 3});
    ++version_;
}

// A pie slice around center; a negative span sweeps the other way. It takes its share of the full
// circle's segments, rounded up: a quarter turn at a scaled radius of 16 gets 4 of 16.
void Mesh2D::Fan(Vec2 center, float radius, float fromRad, float toRad, Color color) {
    const float span = toRad - fromRad;
    const int segments =
        std::max(1, static_cast<int>(std::ceil(static_cast<float>(CircleSegments(radius)) * std::fabs(span) / (2.0f * Pi))));
    const int c = Vertex(center, color);
    for (int i = 0; i <= segments; ++i) {
        const float a = fromRad + span * static_cast<float>(i) / static_cast<float>(segments);
        Vertex({center.x + std::cos(a) * radius, center.y + std::sin(a) * radius}, color);
        // Rim point i sits at c + 1 + i, so this triangle joins the centre to rim points i - 1 and
        // i.
        if (i > 0) indices_.insert(indices_.end(), {c, c + i, c + i + 1});
    }
    ++version_;
}

void Mesh2D::AddCircle(Vec2 center, float radius, Color color) {
    if (radius > 0.0f) Fan(center, radius, 0.0f, 2.0f * Pi, color);
}

void Mesh2D::AddRing(Vec2 center, float innerRadius, float outerRadius, Color color, float fromDegrees, float toDegrees) {
    if (outerRadius <= innerRadius) return;
    const float from = fromDegrees * Deg2Rad;
    const float span = (toDegrees - fromDegrees) * Deg2Rad;
    const int segments = std::max(
        2, static_cast<int>(std::ceil(static_cast<float>(CircleSegments(outerRadius)) * std::fabs(span) / (2.0f * Pi))));
    const int base = static_cast<int>(vertices_.size());
    for (int i = 0; i <= segments; ++i) {
        const float a = from + span * static_cast<float>(i) / static_cast<float>(segments);
        const Vec2 dir{std::cos(a), std::sin(a)};
        Vertex(center + dir * innerRadius, color);
        Vertex(center + dir * outerRadius, color);
        if (i > 0) {
            // Each step adds an inner then an outer vertex, so b and b + 1 are the previous pair,
            // b + 2 and b + 3 the current one.
            const int b = base + 2 * (i - 1);
            indices_.insert(indices_.end(), {b, b + 1, b + 3, b, b + 3, b + 2});
        }
    }
    ++version_;
}

void Mesh2D::AddRoundedRect(const Rect& rect, float radius, Color color) {
    // At most half the shorter side, so corners can't overlap: a 100 by 20 rectangle asked for
    // radius 30 gets 10.
    radius = std::clamp(radius, 0.0f, std::min(std::fabs(rect.w), std::fabs(rect.h)) * 0.5f);
    if (radius <= 0.0f) {
        AddRect(rect, color);
        return;
    }
    const float l = rect.x, t = rect.y, r = rect.x + rect.w, b = rect.y + rect.h;
    // One full-height middle band, two side bands between the corners and four quarter discs. They
    // meet without overlapping, so a translucent colour isn't blended twice.
    AddRect({l + radius, t, rect.w - 2 * radius, rect.h}, color);
    AddRect({l, t + radius, radius, rect.h - 2 * radius}, color);
    AddRect({r - radius, t + radius, radius, rect.h - 2 * radius}, color);
    Fan({l + radius, t + radius}, radius, Pi, 1.5f * Pi, color);
    Fan({r - radius, t + radius}, radius, 1.5f * Pi, 2.0f * Pi, color);
    Fan({r - radius, b - radius}, radius, 0.0f, 0.5f * Pi, color);
    Fan({l + radius, b - radius}, radius, 0.5f * Pi, Pi, color);
}

void Mesh2D::AddPolygon(std::span<const Vec2> points, Color color) {
    if (points.size() < 3) return;
    const int base = static_cast<int>(vertices_.size());
    for (const Vec2& p : points) Vertex(p, color);
    // A fan from the first point: 5 points give 3 triangles.
    for (int i = 1; i + 1 < static_cast<int>(points.size()); ++i) indices_.insert(indices_.end(), {base, base + i, base + i + 1});
    ++version_;
}

void Mesh2D::AddPolyline(std::span<const Vec2> input, float width, Color color, bool closed) {
    if (width <= 0.0f) return;
    const float half = width * 0.5f;
    // Points closer than a tiny fraction of the width add nothing but trouble.
    std::vector<Vec2> pts;
    pts.reserve(input.size());
    const float minStep = half * 1e-3f;
    for (const Vec2& p : input) {
        if (pts.empty() || (p - pts.back()).SqrLength() > minStep * minStep) pts.push_back(p);
    }
    // A closed outline may repeat its first point at the end; the repeat is dropped because the
    // closing segment is added anyway.
    if (closed && pts.size() > 2 && (pts.front() - pts.back()).SqrLength() <= minStep * minStep) pts.pop_back();
    if (pts.size() < 2) {
        // When all points fall together, the line becomes a dot as wide as the line.
        if (!pts.empty()) AddCircle(pts[0], half, color);
        return;
    }
    // Two points have no area to go round, so they're drawn as an open line with caps.
    if (pts.size() < 3) closed = false;
    const std::size_t n = pts.size();
    const std::size_t segments = closed ? n : n - 1;
    auto dir = [&](std::size_t seg) { return (pts[(seg + 1) % n] - pts[seg]).Normalized(); };

    constexpr float kMiterCos = 0.8f;  // bends gentler than about 37 degrees are mitred
    int prevL = -1;
    int prevR = -1;
    int firstL = -1;
    int firstR = -1;
    // Joins the previous left and right pair to this one with a quad. The first call only records
    // its pair, as prevL is still -1.
    auto connect = [&](int l, int r) {
        if (prevL >= 0) indices_.insert(indices_.end(), {prevL, prevR, r, prevL, r, l});
        prevL = l;
        prevR = r;
    };
    for (std::size_t i = 0; i < n; ++i) {
        const Vec2 p = pts[i];
        const bool hasIn = closed || i > 0;
        const bool hasOut = closed || i + 1 < n;
        // The wrap gives point 0 of a closed line the closing segment as its incoming one. On an
        // open line it is simply segment i - 1.
        const Vec2 din = hasIn ? dir((i + segments - 1) % segments) : dir(0);
        const Vec2 dout = hasOut ? dir(i % segments) : din;
        const Vec2 nin = Perp(din);
        const Vec2 nout = Perp(dout);
        if (!hasIn || !hasOut) {
            const Vec2 nrm = hasOut ? nout : nin;
            const int l = Vertex(p + nrm * half, color);
            const int r = Vertex(p - nrm * half, color);
            connect(l, r);
            // Round cap on the open end.
            const float a = std::atan2(nrm.y, nrm.x);
            if (!hasIn) {
                Fan(p, half, a, a + Pi, color);
            } else {
                Fan(p, half, a - Pi, a, color);
            }
            continue;
        }
        const float cosTurn = Vec2::Dot(din, dout);
        if (cosTurn >= kMiterCos) {
            const Vec2 m = (nin + nout).Normalized();
            // Dividing by the cosine of half the turn keeps the line's width through the bend. At
            // the sharpest mitred bend that cosine is about 0.95, so the corner reaches about 1.05
            // times half.
            const float len = half / std::max(Vec2::Dot(m, nin), 0.5f);
            const int l = Vertex(p + m * len, color);
            const int r = Vertex(p - m * len, color);
            connect(l, r);
            if (i == 0) {
                firstL = l;
                firstR = r;
            }
            continue;
        }
        // Sharp turn: end the incoming piece, fill the outer corner with a fan, start the outgoing piece.
        const int l0 = Vertex(p + nin * half, color);
        const int r0 = Vertex(p - nin * half, color);
        connect(l0, r0);
        const bool left = Vec2::Cross(din, dout) > 0.0f;  // turning left: the outer side is the right
        const Vec2 from = left ? -nin : nin;
        const Vec2 to = left ? -nout : nout;
        float a0 = std::atan2(from.y, from.x);
        float a1 = std::atan2(to.y, to.x);
        if (left && a1 > a0) a1 -= 2.0f * Pi;   // right side turns clockwise
        if (!left && a1 < a0) a1 += 2.0f * Pi;  // left side turns counter-clockwise
        Fan(p, half, a0, a1, color);
        const int l1 = Vertex(p + nout * half, color);
        const int r1 = Vertex(p - nout * half, color);
        // Set directly instead of through connect, so no quad is drawn between the incoming and
        // outgoing pairs at the same point.
        prevL = l1;
        prevR = r1;
        if (i == 0) {
            firstL = l0;  // the closing piece comes in here
            firstR = r0;
        }
    }
    // Draws the last segment back to point 0 by reusing its first pair. Open lines never set
    // firstL.
    if (closed && firstL >= 0) connect(firstL, firstR);
    ++version_;
}

void Mesh2D::Append(const Mesh2D& other) {
    const int base = static_cast<int>(vertices_.size());
    vertices_.insert(vertices_.end(), other.vertices_.begin(), other.vertices_.end());
    // The copied indices shift by the vertices already here: with 4 present, index 0 becomes 4.
    for (int i : other.indices_) indices_.push_back(base + i);
    translucent_ += other.translucent_;
    ++version_;
}

void TransformVertices(const Mesh2D& mesh, const Affine2& m, Color tint, std::vector<SDL_Vertex>& out) {
    const auto& in = mesh.Vertices();
    out.resize(in.size());
    // A tint equal to the default Color copies the colours as they are and skips four
    // multiplications and divisions a vertex.
    const bool plain = tint == Color{};
    for (std::size_t i = 0; i < in.size(); ++i) {
        const SDL_Vertex& v = in[i];
        SDL_Vertex& o = out[i];
        o.position.x = m.a * v.position.x + m.c * v.position.y + m.tx;
        o.position.y = m.b * v.position.x + m.d * v.position.y + m.ty;
        o.tex_coord = v.tex_coord;
        if (plain) {
            o.color = v.color;
        } else {
            // The products are formed as int, so they don't overflow a byte, and the division
            // rounds down: 128 tinted by 128 gives 64. A tint with alpha below 255 can make the
            // result translucent even when the mesh's Opaque() is true.
            o.color = {static_cast<Uint8>(v.color.r * tint.r / 255), static_cast<Uint8>(v.color.g * tint.g / 255),
                       static_cast<Uint8>(v.color.b * tint.b / 255), static_cast<Uint8>(v.color.a * tint.a / 255)};
        }
    }
}

}  // namespace engine
