/*
 * Converts between the anchor-based description of an element and the rectangle the layout pass
 * resolves from it. Setters change only the description, except that the width and height setters
 * also patch the local rectangle. SetLayoutResult then resolves everything against the parent and
 * stores the matrix that the screen queries read, so those answer for the last layout.
 */
#include "engine/ui/RectTransform.h"

#include <algorithm>

#include "engine/core/GameObject.h"

namespace engine {

void RectTransform::SetOffsets(Vec2 offsetMin, Vec2 offsetMax) {
    const Vec2 size = offsetMax - offsetMin;
    SetSizeDelta(size);
    SetAnchoredPosition(offsetMin + Vec2{size.x * pivot_.x, size.y * pivot_.y});
}

// A stretched element stores only the difference from its anchors' span: in a parent 400 wide, a
// width of 300 gives a size delta of -100. The rectangle is patched too, so Size() is right before
// the next layout.
void RectTransform::SetWidth(float width) {
    SetSizeDelta({width - (anchorMax_.x - anchorMin_.x) * parentSize_.x, sizeDelta_.y});
    rect_.x = -width * pivot_.x;
    rect_.w = width;
}

void RectTransform::SetHeight(float height) {
    SetSizeDelta({sizeDelta_.x, height - (anchorMax_.y - anchorMin_.y) * parentSize_.y});
    rect_.y = -height * pivot_.y;
    rect_.h = height;
}

void RectTransform::SetLayoutResult(const Rect& parent, const Affine2& parentToScreen) {
    parentSize_ = {parent.w, parent.h};
    const Vec2 refMin{parent.x + anchorMin_.x * parent.w, parent.y + anchorMin_.y * parent.h};
    const Vec2 refMax{parent.x + anchorMax_.x * parent.w, parent.y + anchorMax_.y * parent.h};
    const Vec2 min = refMin + OffsetMin();
    const Vec2 max = refMax + OffsetMax();
    const Vec2 size = max - min;
    const Vec2 pivotAt{min.x + size.x * pivot_.x, min.y + size.y * pivot_.y};
    rect_ = {-size.x * pivot_.x, -size.y * pivot_.y, size.x, size.y};
    Transform& t = transform();
    t.CountForLayout();
    // The position must be set before LocalMatrix() is read, or the screen matrix would carry the
    // old one.
    t.SetLocalPosition(pivotAt);
    toScreen_ = parentToScreen * t.LocalMatrix();
}

Rect RectTransform::ScreenRect() const {
    const Vec2 corners[4] = {toScreen_.Apply({rect_.x, rect_.y}), toScreen_.Apply({rect_.x + rect_.w, rect_.y}),
                             toScreen_.Apply({rect_.x + rect_.w, rect_.y + rect_.h}), toScreen_.Apply({rect_.x, rect_.y + rect_.h})};
    // Rotation and the y flip can make any corner the extreme one, so all four are compared.
    float l = corners[0].x, r = l, t = corners[0].y, b = t;
    for (const Vec2& c : corners) {
        l = std::min(l, c.x);
        r = std::max(r, c.x);
        t = std::min(t, c.y);
        b = std::max(b, c.y);
    }
    return {l, t, r - l, b - t};
}

bool RectTransform::ContainsScreenPoint(Vec2 pixel) const {
    const Vec2 p = ScreenToLocal(pixel);
    return p.x >= rect_.x && p.x <= rect_.x + rect_.w && p.y >= rect_.y && p.y <= rect_.y + rect_.h;
}

}  // namespace engine
