#pragma once
// The rectangle of an interface element, beside its Transform. Units are the
// canvas's reference units, y up, as in an editor: anchors are fractions of
// the parent's rectangle ((0,0) bottom-left, (1,1) top-right), the pivot a
// fraction of the element's own rectangle, the anchored position the pivot's
// offset from the anchor point and the size delta what the element adds to
// the anchors' span. The canvas's layout pass turns these into the element's
// local rectangle and its matrix to screen pixels (y down); it also writes
// the Transform's local position, so rotation and scale set on the Transform
// (or by an animator) turn and scale the element about its pivot.
#include "engine/core/Component.h"
#include "engine/core/LayoutVersion.h"
#include "engine/core/Math.h"
#include "engine/core/Transform.h"
#include "engine/ui/UiKinds.h"

namespace engine {

class RectTransform : public Component {
public:
    RectTransform() { AddKindBits(UiKinds::RectTransform); }
    [[nodiscard]] Vec2 AnchorMin() const { return anchorMin_; }
    [[nodiscard]] Vec2 AnchorMax() const { return anchorMax_; }
    void SetAnchorMin(Vec2 v) { LayoutVersion::Set(anchorMin_, v); }
    void SetAnchorMax(Vec2 v) { LayoutVersion::Set(anchorMax_, v); }
    void SetAnchors(Vec2 min, Vec2 max) {
        SetAnchorMin(min);
        SetAnchorMax(max);
    }
    // Anchors at one point (both the same) with this pivot: a fixed-size element.
    void SetAnchor(Vec2 point) { SetAnchors(point, point); }
    [[nodiscard]] Vec2 Pivot() const { return pivot_; }
    void SetPivot(Vec2 v) { LayoutVersion::Set(pivot_, v); }
    [[nodiscard]] Vec2 AnchoredPosition() const { return anchoredPosition_; }
    void SetAnchoredPosition(Vec2 v) { LayoutVersion::Set(anchoredPosition_, v); }
    [[nodiscard]] Vec2 SizeDelta() const { return sizeDelta_; }
    void SetSizeDelta(Vec2 v) { LayoutVersion::Set(sizeDelta_, v); }

    // Edge offsets from the anchors (bottom-left and top-right corners).
    [[nodiscard]] Vec2 OffsetMin() const { return anchoredPosition_ - Vec2{sizeDelta_.x * pivot_.x, sizeDelta_.y * pivot_.y}; }
    [[nodiscard]] Vec2 OffsetMax() const {
        return anchoredPosition_ + Vec2{sizeDelta_.x * (1.0f - pivot_.x), sizeDelta_.y * (1.0f - pivot_.y)};
    }
    void SetOffsets(Vec2 offsetMin, Vec2 offsetMax);
    // Fills the parent: anchors (0,0)-(1,1), no offsets.
    void Stretch() { SetAnchors({0, 0}, {1, 1}); SetOffsets({0, 0}, {0, 0}); }

    // Size of the rectangle as last laid out; for fixed anchors this is the size delta.
    [[nodiscard]] Vec2 Size() const { return {rect_.w, rect_.h}; }
    // Sets the width or height keeping the anchors (uses the parent's last laid-out size).
    void SetWidth(float width);
    void SetHeight(float height);
    // Fixed anchors and size in one go.
    void Place(Vec2 anchor, Vec2 pivot, Vec2 position, Vec2 size) {
        SetAnchor(anchor);
        SetPivot(pivot);
        SetAnchoredPosition(position);
        SetSizeDelta(size);
    }

    // The local rectangle: x, y its bottom-left corner relative to the pivot.
    [[nodiscard]] const Rect& LocalRect() const { return rect_; }
    // From the local space (y up, reference units) to screen pixels (y down).
    [[nodiscard]] const Affine2& LocalToScreen() const { return toScreen_; }
    // Bounds on screen in pixels (y down).
    [[nodiscard]] Rect ScreenRect() const;
    [[nodiscard]] Vec2 ScreenToLocal(Vec2 pixel) const { return toScreen_.Inverse().Apply(pixel); }
    [[nodiscard]] bool ContainsScreenPoint(Vec2 pixel) const;

    // Set by the layout pass.
    void SetLayoutResult(const Rect& parentRect, const Affine2& parentToScreen);

private:
    Vec2 anchorMin_{0.5f, 0.5f};
    Vec2 anchorMax_{0.5f, 0.5f};
    Vec2 pivot_{0.5f, 0.5f};
    Vec2 anchoredPosition_{};
    Vec2 sizeDelta_{100.0f, 100.0f};

    Rect rect_{-50.0f, -50.0f, 100.0f, 100.0f};
    Vec2 parentSize_{};
    Affine2 toScreen_{};
};

}  // namespace engine
