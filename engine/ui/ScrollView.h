#pragma once
// A vertical scroll view: on the viewport element, which clips its subtree,
// it moves its content (a child anchored to the viewport's top, usually a
// grid that fits its height) by drags, then glides to a stop. The scroll
// position is the distance the content is pushed up, 0 at the top, at most
// the content's height minus the viewport's. The mouse wheel scrolls it
// while the pointer is over the viewport; keys (arrows, Page Up/Down, space,
// Home, End) only when asked for, so that the view on top takes them.
#include "engine/core/Object.h"
#include "engine/ui/PointerEvents.h"
#include "engine/core/Component.h"

namespace engine {

class RectTransform;

class ScrollView : public Component, public IBeginDragHandler, public IDragHandler, public IEndDragHandler {
public:
    // Anchors the content at the viewport's top, full width.
    void SetContent(RectTransform* content);
    [[nodiscard]] RectTransform* Content() const { return content_.Get(); }

    [[nodiscard]] float ScrollPosition() const;
    [[nodiscard]] float MaxScroll() const;
    void SetScrollPosition(float units);
    // Fraction of the glide speed kept per second.
    void SetDecelerationRate(float r) { deceleration_ = r; }
    // Units one wheel notch or arrow key moves.
    void SetLineStep(float units) { lineStep_ = units; }
    void SetKeyboardScrolling(bool on) { keyboard_ = on; }

    void Awake() override;
    void Update() override;
    void OnBeginDrag(PointerEventData& event) override;
    void OnDrag(PointerEventData& event) override;
    void OnEndDrag(PointerEventData& event) override;

private:
    [[nodiscard]] float PixelsPerUnit() const;
    // Wheel and keys of this frame, in units (positive: further down the content).
    [[nodiscard]] float RequestedStep() const;

    Ref<RectTransform> content_;
    float velocity_ = 0.0f;  // units per second
    float deceleration_ = 0.135f;
    bool dragging_ = false;
    double lastDragTime_ = 0.0;
    float lastDragStep_ = 0.0f;
    float lineStep_ = 60.0f;
    bool keyboard_ = false;
};

}  // namespace engine
