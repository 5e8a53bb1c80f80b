/*
 * Draws a texture, a gradient or a flat rounded rectangle, in that order of preference. A flat
 * image first tries DrawAroundCover, which leaves out the part an opaque cover will paint over and
 * returns false when the whole shape must be drawn.
 */
#include "engine/ui/Image.h"

#include <algorithm>
#include <cmath>
#include <optional>

#include "engine/core/GameObject.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiPainter.h"

namespace engine {

// Does nothing without a sprite or a RectTransform. A texture that SDL cannot query leaves both
// sizes at 0.
void Image::SetNativeSize() {
    auto* rt = gameObject().GetComponent<RectTransform>();
    if (rt == nullptr || sprite_ == nullptr) return;
    int w = 0;
    int h = 0;
    SDL_QueryTexture(sprite_, nullptr, nullptr, &w, &h);
    rt->SetAnchor(rt->AnchorMin());
    rt->SetSizeDelta({static_cast<float>(w), static_cast<float>(h)});
}

bool Image::DrawAroundCover(const GraphicDraw& d) {
    const Image* cover = cover_.Get();
    // The cover must be live, flat and fully opaque in the latest layout; otherwise what lies
    // under it could show through.
    if (cover == nullptr || !cover->IsLive() || cover->sprite_ != nullptr || cover->gradient_ || cover->LaidOutAlpha() < 0.999f) {
        return false;
    }
    if (Color::Multiply(cover->GetColor(), cover->Tint()).a != 255) return false;
    const auto* coverRect = cover->gameObject().GetComponent<RectTransform>();
    const Affine2& cm = coverRect != nullptr ? coverRect->LocalToScreen() : Affine2{};
    const Affine2& m = d.rect.LocalToScreen();
    if (coverRect == nullptr || std::fabs(cm.b) > 1e-4f || std::fabs(cm.c) > 1e-4f || std::fabs(m.b) > 1e-4f || std::fabs(m.c) > 1e-4f) return false;
    // What the cover surely hides: its rectangle less its corner squares, as a cross.
    const Rect f = coverRect->ScreenRect();
    const Rect s = d.rect.ScreenRect();
    // The radius in pixels, at most half the shorter side, plus one pixel of margin. Radius 20 at
    // scale 1 on a 200 x 100 cover gives 21.
    const float rad = std::ceil(std::min(cover->cornerRadius_ * std::fabs(cm.a), std::min(f.w, f.h) * 0.5f)) + 1.0f;
    // Whole pixels: neighbouring bands must not overlap, or the seam would be blended twice.
    const float top = std::round(f.y + rad);
    const float bottom = std::round(f.y + f.h - rad);
    const float left = std::round(f.x + rad);
    const float right = std::round(f.x + f.w - rad);
    const float sl = std::floor(s.x);
    const float st = std::floor(s.y);
    const float sr = std::ceil(s.x + s.w);
    const float sb = std::ceil(s.y + s.h);
    if (bottom <= top || right <= left) return false;
    // Four bands around the cover's rectangle inset by rad: top and bottom span the full width,
    // the sides fill only the rows between. Each draws the same whole shape under its own clip, so
    // this image keeps its rounded corners.
    const Rect bands[4] = {{sl, st, sr - sl, top - st},
                           {sl, bottom, sr - sl, sb - bottom},
                           {sl, top, left - sl, bottom - top},
                           {right, top, sr - right, bottom - top}};
    const std::optional<Rect> outer = d.painter.Clip();
    const Color c = Effective(GetColor(), 1.0f);
    for (const Rect& band : bands) {
        Rect clip = band;
        if (outer) {
            // Cuts the band to the clip already in force, widened to whole pixels: x 10.4 with
            // width 50.2 becomes 10 to 61.
            const float l = std::max(clip.x, std::floor(outer->x));
            const float t = std::max(clip.y, std::floor(outer->y));
            const float r = std::min(clip.x + clip.w, std::floor(outer->x) + std::ceil(outer->w));
            const float b = std::min(clip.y + clip.h, std::floor(outer->y) + std::ceil(outer->h));
            clip = {l, t, r - l, b - t};
        }
        // Also drops bands of negative size, which arise where the cover reaches past this image.
        if (clip.w < 0.5f || clip.h < 0.5f) continue;
        d.painter.SetClip(clip);
        d.painter.FillRoundedRect(m, d.rect.LocalRect(), cornerRadius_, c, d.alpha);
    }
    // Later graphics rely on the clip that was set before, even if it was none.
    d.painter.SetClip(outer);
    return true;
}

void Image::Draw(const GraphicDraw& d) {
    if (backdropPoint_) d.painter.BackdropHere();
    const Rect& r = d.rect.LocalRect();
    const Affine2& m = d.rect.LocalToScreen();
    if (sprite_ != nullptr) {
        d.painter.DrawTexture(sprite_, m, r, Effective(GetColor(), d.alpha));
    } else if (gradient_) {
        d.painter.FillGradient(m, r, Effective(gradient_->top, d.alpha), Effective(gradient_->bottom, d.alpha));
    } else if (!DrawAroundCover(d)) {
        // Group alpha goes to the painter separately here, so Effective gets 1.0; passing d.alpha
        // to both would apply it twice.
        d.painter.FillRoundedRect(m, r, cornerRadius_, Effective(GetColor(), 1.0f), d.alpha);
    }
}

}  // namespace engine
