/*
 * Draws either a shared mesh or a texture, each placed so that its pivot lands on the object's
 * origin. The setters keep at most one of the two, and Draw does nothing without either. Both take
 * the same matrix; a mesh becomes tinted triangles, an upright texture a plain copy, any other
 * texture two triangles.
 */
#include "engine/render/SpriteRenderer.h"

#include <cmath>

#include "engine/render/Damage.h"
#include "engine/render/DrawCalls.h"
#include "engine/render/Painter.h"

namespace engine {

void SpriteRenderer::SetShape(std::shared_ptr<const Mesh2D> shape) {
    shape_ = std::move(shape);
    texture_ = nullptr;
}

void SpriteRenderer::SetTexture(SDL_Texture* texture, Vec2 sizeInUnits) {
    texture_ = texture;
    size_ = sizeInUnits;
    shape_.reset();
}

Rect SpriteRenderer::RawBounds() const {
    if (shape_) return shape_->Bounds();
    return {-size_.x * 0.5f, -size_.y * 0.5f, size_.x, size_.y};
}

Rect SpriteRenderer::LocalBounds() const {
    const Rect b = RawBounds();
    // The pivot point of the bounds moves to the origin.
    const Vec2 shift{b.x + pivot_.x * b.w, b.y + pivot_.y * b.h};
    // Raw bounds {-2, -1, 4, 2} with pivot (0, 0) give shift (-2, -1) and so {0, 0, 4, 2}.
    return {b.x - shift.x, b.y - shift.y, b.w, b.h};
}

void SpriteRenderer::Draw(RenderContext& ctx) {
    const Rect raw = RawBounds();
    const Vec2 shift{raw.x + pivot_.x * raw.w, raw.y + pivot_.y * raw.h};
    // The shift is the right-hand factor, so it applies first, in local units, and turning or
    // scaling happens about the pivot.
    const Affine2 m = ctx.ToPixel(transform()) * Affine2{1, 0, 0, 1, -shift.x, -shift.y};
    if (shape_) {
        if (shape_->Empty()) return;
        TransformVertices(*shape_, m, color_, scratch_);
        ctx.painter.Triangles(scratch_, shape_->Indices(), shape_->Opaque() && color_.a == 255);
        return;
    }
    if (texture_ == nullptr) return;
    // SDL keeps these on the texture, so they are set before every draw: another user of the
    // texture may have left its own.
    SDL_SetTextureColorMod(texture_, color_.r, color_.g, color_.b);
    SDL_SetTextureAlphaMod(texture_, color_.a);
    // Corners: top-left, top-right, bottom-right, bottom-left of the picture.
    const Vec2 tl = m.Apply({raw.x, raw.y + raw.h});
    const Vec2 br = m.Apply({raw.x + raw.w, raw.y});
    // Local y is up and pixel y down, so upright means d below zero; mirrored or half-turned
    // sprites fail the sign tests and go through geometry.
    const bool axisAligned = std::fabs(m.b) < 1e-4f && std::fabs(m.c) < 1e-4f && m.a > 0.0f && m.d < 0.0f;
    if (axisAligned) {
        // Straight copies are cheap on every renderer.
        const SDL_FRect dst{tl.x, tl.y, br.x - tl.x, br.y - tl.y};
        DrawCalls::Copy(ctx.painter.Sdl(), texture_, nullptr, &dst);
        Damage::Note(ctx.painter.Sdl(), dst);
        return;
    }
    const Vec2 tr = m.Apply({raw.x + raw.w, raw.y + raw.h});
    const Vec2 bl = m.Apply({raw.x, raw.y});
    const SDL_Color tint{color_.r, color_.g, color_.b, color_.a};  // geometry takes its tint from the vertices
    const SDL_Vertex v[4] = {{{tl.x, tl.y}, tint, {0, 0}}, {{tr.x, tr.y}, tint, {1, 0}},
                             {{br.x, br.y}, tint, {1, 1}}, {{bl.x, bl.y}, tint, {0, 1}}};
    const int idx[6] = {0, 1, 2, 0, 2, 3};
    DrawCalls::Geometry(ctx.painter.Sdl(), texture_, v, 4, idx, 6);
    Damage::Note(ctx.painter.Sdl(), v);
}

}  // namespace engine
