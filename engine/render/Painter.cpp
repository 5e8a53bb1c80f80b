/*
 * Turns shapes, lines, textures and meshes into rectangles and triangles, then sends them to one
 * of two places. While a pixel target is set, clears, rectangles and triangles are written into
 * its memory; otherwise they go to SDL through DrawCalls, and the touched area is noted in Damage
 * so that a later frame knows what was drawn over. Filled shapes collect their corners in
 * vertices_ and indices_, and Flush passes both to Triangles and empties them. Each shape
 * therefore has to end with Flush, because the ring and polygon code numbers its vertices from 0.
 * Textures go to SDL even when a pixel target is set.
 */
#include "engine/render/Painter.h"

#include <algorithm>
#include <cmath>

#include "engine/render/Damage.h"
#include "engine/render/DrawCalls.h"
#include "engine/render/Mesh2D.h"
#include "engine/render/ShapeCache.h"
#include "engine/render/TriangleRasterizer.h"

namespace engine {
namespace {

// The texture coordinate stays at (0, 0), so when the mesh is drawn through the flat white
// texture, each corner samples the same texel and the vertex colour alone decides the result.
SDL_Vertex V(Vec2 p, Color c) { return SDL_Vertex{{p.x, p.y}, ToSdl(c), {0.0f, 0.0f}}; }

}  // namespace

// A pixel target replaces the renderer's size with its own. Both sizes start at 0, so a failed SDL
// query reports 0 rather than garbage.
int Painter::Width() const {
    if (pixels_ != nullptr) return pixels_->Width();
    int w = 0;
    int h = 0;
    SDL_GetRendererOutputSize(renderer_, &w, &h);
    return w;
}

int Painter::Height() const {
    if (pixels_ != nullptr) return pixels_->Height();
    int w = 0;
    int h = 0;
    SDL_GetRendererOutputSize(renderer_, &w, &h);
    return h;
}

// Growing with the square root keeps the gap between chord and arc near 0.3 pixels whatever the
// size: radius 16 gives 16 segments and radius 100 gives 40. The limits take over below radius 4
// (8 segments) and above 576 (96). Raising the radius to at least 1 keeps negative values out of
// the square root.
int Painter::CircleSegments(float radius) {
    return std::clamp(static_cast<int>(std::sqrt(std::max(radius, 1.0f)) * 4.0f), 8, 96);
}

void Painter::Clear(Color color) {
    if (pixels_ != nullptr) {
        pixels_->Clear(color);
        return;
    }
    SDL_SetRenderDrawColor(renderer_, color.r, color.g, color.b, color.a);
    DrawCalls::Clear(renderer_);
    // A null render target means the window itself was cleared. Clearing a texture leaves the
    // screen as it was, so it marks nothing.
    if (SDL_GetRenderTarget(renderer_) == nullptr) Damage::For(renderer_).MarkAll();
}

void Painter::FillRect(const Rect& rect, Color color) {
    if (pixels_ != nullptr) {
        pixels_->FillRect({rect.x, rect.y, rect.w, rect.h}, color);
        return;
    }
    // An opaque colour replaces what is below, so blending is switched off for it. The mode is set
    // on each call because an earlier fill may have left either one.
    SDL_SetRenderDrawBlendMode(renderer_, color.a == 255 ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND);
    SDL_SetRenderDrawColor(renderer_, color.r, color.g, color.b, color.a);
    const SDL_FRect r{rect.x, rect.y, rect.w, rect.h};
    DrawCalls::Fill(renderer_, r);
    Damage::Note(renderer_, r);
}

void Painter::FillRectGradient(const Rect& rect, Color top, Color bottom) {
    if (rect.w <= 0.0f || rect.h <= 0.0f) return;
    if (top == bottom) {
        FillRect(rect, top);
        return;
    }
    // One band per step of the channel that changes most, at most one per pixel row.
    const int steps = std::max({std::abs(top.r - bottom.r), std::abs(top.g - bottom.g), std::abs(top.b - bottom.b),
                                std::abs(top.a - bottom.a), 1});
    // Black to (10, 10, 10) has 10 steps and so gets 11 bands on a tall rectangle, but only 6 on
    // one 6 pixels high.
    const int bands = std::clamp(steps + 1, 2, std::max(2, static_cast<int>(rect.h)));
    // Band edges are rounded to whole rows and each band starts where the last one ended, so there
    // are no gaps and no row is blended twice. The last band ends at y1 exactly.
    const float y0 = std::round(rect.y);
    const float y1 = std::round(rect.y + rect.h);
    float y = y0;
    for (int i = 0; i < bands; ++i) {
        const float next = i + 1 == bands ? y1 : std::round(y0 + (y1 - y0) * static_cast<float>(i + 1) / static_cast<float>(bands));
        if (next > y) {
            // The colour is taken at the middle of the band: four bands use t = 0.125, 0.375,
            // 0.625 and 0.875, so neither end colour appears unmixed.
            const float t = (static_cast<float>(i) + 0.5f) / static_cast<float>(bands);
            FillRect({rect.x, y, rect.w, next - y}, Color::Lerp(top, bottom, t));
        }
        y = next;
    }
}

// Adds one centre vertex and segments + 1 rim vertices without drawing them. Indices are offset by
// base, so several fans and quads can share the buffers until Flush.
void Painter::AppendFan(Vec2 center, float radius, float fromRad, float toRad, Color color) {
    const int full = CircleSegments(radius);
    const float span = toRad - fromRad;
    // An arc gets its share of the full circle's segments, rounded up: a quarter turn at radius
    // 100 takes about 10 of 40. At least two keep a short arc from collapsing into one flat edge.
    const int segments = std::max(2, static_cast<int>(std::ceil(static_cast<float>(full) * std::fabs(span) / (2.0f * Pi))));
    const int base = static_cast<int>(vertices_.size());
    vertices_.push_back(V(center, color));
    for (int i = 0; i <= segments; ++i) {
        const float a = fromRad + span * static_cast<float>(i) / static_cast<float>(segments);
        vertices_.push_back(V({center.x + std::cos(a) * radius, center.y + std::sin(a) * radius}, color));
        if (i > 0) {
            // Rim point i sits at base + 1 + i, so this triangle joins the centre with rim points
            // i - 1 and i.
            indices_.push_back(base);
            indices_.push_back(base + i);
            indices_.push_back(base + i + 1);
        }
    }
}

void Painter::Flush() {
    if (!vertices_.empty()) {
        // One translucent vertex is enough to send the whole batch down the blending path.
        const bool opaque = std::all_of(vertices_.begin(), vertices_.end(), [](const SDL_Vertex& v) { return v.color.a == 255; });
        Triangles(vertices_, indices_, opaque);
    }
    // Clearing keeps the capacity, so later shapes reuse the memory.
    vertices_.clear();
    indices_.clear();
}

// False means nothing was drawn and the caller must go on to build triangles.
bool Painter::BlendRing(Vec2 center, float inner, float outer, Color color) {
    // Translucent fans cost the software renderer a textured, blended triangle
    // per segment; rows blended straight into the screen cost a tenth of that.
    if (color.a == 255 || pixels_ != nullptr || !DrawCalls::BlendRing(renderer_, center, inner, outer, color)) return false;
    Damage::Note(renderer_, center.x - outer, center.y - outer, center.x + outer, center.y + outer);
    return true;
}

void Painter::FillCircle(Vec2 center, float radius, Color color) {
    if (radius <= 0.0f || color.a == 0) return;
    // An inner radius of 0 makes the ring a whole disc.
    if (BlendRing(center, 0.0f, radius, color)) return;
    AppendFan(center, radius, 0.0f, 2.0f * Pi, color);
    Flush();
}

void Painter::FillRing(Vec2 center, float innerRadius, float outerRadius, Color color, float fromDegrees,
                       float toDegrees) {
    if (outerRadius <= innerRadius || color.a == 0) return;
    // BlendRing takes no angles, so only a full turn may use it; a partial arc goes on to the
    // strip below.
    if (std::fabs(toDegrees - fromDegrees) >= 360.0f && BlendRing(center, std::max(innerRadius, 0.0f), outerRadius, color)) return;
    const float from = fromDegrees * Deg2Rad;
    const float span = (toDegrees - fromDegrees) * Deg2Rad;
    const int segments = std::max(
        2, static_cast<int>(std::ceil(static_cast<float>(CircleSegments(outerRadius)) * std::fabs(span) / (2.0f * Pi))));
    for (int i = 0; i <= segments; ++i) {
        const float a = from + span * static_cast<float>(i) / static_cast<float>(segments);
        const Vec2 dir{std::cos(a), std::sin(a)};
        vertices_.push_back(V(center + dir * innerRadius, color));
        vertices_.push_back(V(center + dir * outerRadius, color));
        if (i > 0) {
            // Each step adds an inner vertex at 2i and an outer one at 2i + 1. For i = 1, b is 0
            // and the two triangles are 0, 1, 3 and 0, 3, 2.
            const int b = 2 * (i - 1);
            indices_.insert(indices_.end(), {b, b + 1, b + 3, b, b + 3, b + 2});
        }
    }
    Flush();
}

void Painter::FillRoundedRect(const Rect& rect, float radius, Color color) {
    // Half the shorter side is the most a corner can take before it runs into its neighbour: a 100
    // by 20 rectangle asked for radius 30 gets 10.
    radius = std::clamp(radius, 0.0f, std::min(rect.w, rect.h) * 0.5f);
    if (radius < 0.5f) {
        FillRect(rect, color);
        return;
    }
    // Centre cross as quads, corners as fans.
    const float l = rect.x, t = rect.y, r = rect.x + rect.w, b = rect.y + rect.h;
    auto quad = [&](float x0, float y0, float x1, float y1) {
        const int base = static_cast<int>(vertices_.size());
        vertices_.push_back(V({x0, y0}, color));
        vertices_.push_back(V({x1, y0}, color));
        vertices_.push_back(V({x1, y1}, color));
        vertices_.push_back(V({x0, y1}, color));
        indices_.insert(indices_.end(), {base, base + 1, base + 2, base, base + 2, base + 3});
    };
    // The middle quad runs the full height and the side quads only between the corners. The pieces
    // meet at their edges without overlapping, so a translucent colour is not laid down twice.
    quad(l + radius, t, r - radius, b);
    quad(l, t + radius, l + radius, b - radius);
    quad(r - radius, t + radius, r, b - radius);
    // With y pointing down, Pi to 1.5 Pi is the top left quarter; the other three follow clockwise
    // on the screen.
    AppendFan({l + radius, t + radius}, radius, Pi, 1.5f * Pi, color);
    AppendFan({r - radius, t + radius}, radius, 1.5f * Pi, 2.0f * Pi, color);
    AppendFan({r - radius, b - radius}, radius, 0.0f, 0.5f * Pi, color);
    AppendFan({l + radius, b - radius}, radius, 0.5f * Pi, Pi, color);
    Flush();
}

void Painter::FillPolygon(std::span<const Vec2> points, Color color) {
    if (points.size() < 3) return;
    for (const Vec2& p : points) vertices_.push_back(V(p, color));
    // A fan from point 0, so n points give n - 2 triangles: five points give (0, 1, 2), (0, 2, 3)
    // and (0, 3, 4).
    for (int i = 1; i + 1 < static_cast<int>(points.size()); ++i) indices_.insert(indices_.end(), {0, i, i + 1});
    Flush();
}

void Painter::DrawLine(Vec2 a, Vec2 b, float width, Color color) {
    const Vec2 pts[2] = {a, b};
    DrawPolyline(pts, width, color);
}

void Painter::DrawPolyline(std::span<const Vec2> points, float width, Color color, bool closed) {
    Mesh2D mesh;
    mesh.AddPolyline(points, width, color, closed);
    Triangles(mesh.Vertices(), mesh.Indices(), mesh.Opaque());
}

void Painter::DrawTexture(SDL_Texture* texture, const Rect& dst, Color tint, float angleDegrees) {
    if (texture == nullptr) return;
    // Colour and alpha modulation stay on the texture between draws, so both are set each time,
    // even for a plain white tint.
    SDL_SetTextureColorMod(texture, tint.r, tint.g, tint.b);
    SDL_SetTextureAlphaMod(texture, tint.a);
    const SDL_FRect r{dst.x, dst.y, dst.w, dst.h};
    if (angleDegrees == 0.0f) {
        DrawCalls::Copy(renderer_, texture, nullptr, &r);
        Damage::Note(renderer_, r);
    } else {
        // A turned picture can reach outside dst, so its centre and size are noted instead of the
        // rectangle.
        Damage::NoteTurned(renderer_, r.x + r.w * 0.5f, r.y + r.h * 0.5f, r.w, r.h);
        DrawCalls::CopyTurned(renderer_, texture, nullptr, &r, static_cast<double>(angleDegrees), nullptr);
    }
}

void Painter::Triangles(std::span<const SDL_Vertex> vertices, std::span<const int> indices, bool opaque) {
    if (vertices.empty()) return;
    if (pixels_ != nullptr) {
        pixels_->Triangles(vertices, indices, !opaque);
        return;
    }
    // True means the runs are already drawn and noted. On false nothing has been drawn yet, so the
    // plain call below cannot draw the mesh twice.
    if (!opaque && BlendInRuns(vertices, indices)) return;
    SDL_SetRenderDrawBlendMode(renderer_, opaque ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND);
    DrawCalls::Geometry(renderer_, nullptr, vertices.data(), static_cast<int>(vertices.size()),
                        indices.empty() ? nullptr : indices.data(), static_cast<int>(indices.size()));
    // Blending is put back on so that an opaque mesh does not leave it off for later draws.
    SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_BLEND);
    Damage::Note(renderer_, vertices);
}

bool Painter::BlendInRuns(std::span<const SDL_Vertex> vertices, std::span<const int> indices) {
    // Blended plain triangles each cost the software renderer a temporary
    // surface the size of their bounding box (four allocations and a blit):
    // translucent runs blend in place through a white texture instead, and
    // the opaque runs of a mixed mesh (a road with its soft edges, a car
    // fading in) skip blending.
    std::span<const int> order = indices;
    if (order.empty()) {
        // Without indices the vertices are taken in order, three to a triangle. Leftovers are
        // dropped: 8 vertices give 6 indices.
        sequence_.resize(vertices.size() - vertices.size() % 3);
        for (std::size_t i = 0; i < sequence_.size(); ++i) sequence_[i] = static_cast<int>(i);
        order = sequence_;
    }
    // Cutting to whole triangles lets solid read order[t + 2] without running past the end.
    const std::size_t count = order.size() - order.size() % 3;
    auto solid = [&](std::size_t t) {
        return vertices[static_cast<std::size_t>(order[t])].color.a == 255 && vertices[static_cast<std::size_t>(order[t + 1])].color.a == 255 &&
               vertices[static_cast<std::size_t>(order[t + 2])].color.a == 255;
    };
    SDL_Texture* white = ShapeCache::For(renderer_).Flat(Color::Hex(0xFFFFFF));
    if (white == nullptr) return false;
    // An alpha modulation left on the texture by another draw would scale the alpha of every
    // vertex here.
    SDL_SetTextureAlphaMod(white, 255);
    const auto n = static_cast<int>(vertices.size());
    // Runs are drawn in mesh order, because later triangles may lie over earlier ones. Two opaque
    // triangles, a translucent one and another opaque one make three calls of 6, 3 and 3 indices,
    // not one call per kind.
    for (std::size_t begin = 0; begin < count;) {
        const bool run = solid(begin);
        std::size_t end = begin + 3;
        while (end < count && solid(end) == run) end += 3;
        const int* first = order.data() + begin;
        const auto length = static_cast<int>(end - begin);
        if (run) {
            SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_NONE);
            DrawCalls::Geometry(renderer_, nullptr, vertices.data(), n, first, length);
            SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_BLEND);
        } else {
            DrawCalls::Geometry(renderer_, white, vertices.data(), n, first, length);
        }
        begin = end;
    }
    Damage::Note(renderer_, vertices);
    return true;
}

// Unlike Triangles, this does not look for opaque runs: the whole mesh goes out in one call.
// Without the white texture it falls back to Triangles.
void Painter::ThinTriangles(std::span<const SDL_Vertex> vertices, std::span<const int> indices) {
    if (vertices.empty()) return;
    if (pixels_ != nullptr) {
        pixels_->Triangles(vertices, indices, true);
        return;
    }
    SDL_Texture* white = ShapeCache::For(renderer_).Flat(Color::Hex(0xFFFFFF));
    if (white == nullptr) {
        Triangles(vertices, indices, false);
        return;
    }
    SDL_SetTextureAlphaMod(white, 255);
    DrawCalls::Geometry(renderer_, white, vertices.data(), static_cast<int>(vertices.size()),
                        indices.empty() ? nullptr : indices.data(), static_cast<int>(indices.size()));
    Damage::Note(renderer_, vertices);
}

void Painter::DrawMesh(const Mesh2D& mesh, const Affine2& toPixel, Color tint) {
    if (mesh.Empty()) return;
    TransformVertices(mesh, toPixel, tint, scratch_);
    // An opaque mesh still needs blending when the tint fades it, so both must be opaque.
    Triangles(scratch_, mesh.Indices(), mesh.Opaque() && tint.a == 255);
}

void Painter::SetClip(const Rect* rect) {
    if (rect == nullptr) {
        if (pixels_ != nullptr) pixels_->SetClip(nullptr);
        SDL_RenderSetClipRect(renderer_, nullptr);
        return;
    }
    // The left and top round down and the right and bottom round up, so partly covered pixels stay
    // visible: x = 10.6 with width 5 becomes 10 to 16, a width of 6.
    const SDL_Rect r{static_cast<int>(std::floor(rect->x)), static_cast<int>(std::floor(rect->y)),
                     static_cast<int>(std::ceil(rect->x + rect->w) - std::floor(rect->x)),
                     static_cast<int>(std::ceil(rect->y + rect->h) - std::floor(rect->y))};
    if (pixels_ != nullptr) pixels_->SetClip(&r);
    // SDL is clipped even when a pixel target is set, because textures still go there.
    SDL_RenderSetClipRect(renderer_, &r);
}
}  // namespace engine
