/*
 * Scrolls by changing the content's anchored y, which is itself the stored scroll position. Drags
 * move it directly and record a speed; after release, Update keeps applying that speed while it
 * decays.
 */
#include "engine/ui/ScrollView.h"

#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/ui/RectMask.h"
#include "engine/ui/RectTransform.h"

namespace engine {

void ScrollView::Awake() {
    if (gameObject().GetComponent<RectMask>() == nullptr) gameObject().AddComponent<RectMask>();
}

void ScrollView::SetContent(RectTransform* content) {
    content_ = content;
    if (content == nullptr) return;
    content->SetAnchors({0.0f, 1.0f}, {1.0f, 1.0f});
    content->SetPivot({0.5f, 1.0f});
    content->SetAnchoredPosition({0.0f, 0.0f});
    content->SetSizeDelta({0.0f, content->SizeDelta().y});
}

float ScrollView::MaxScroll() const {
    const auto* viewport = gameObject().GetComponent<RectTransform>();
    const RectTransform* c = content_.Get();
    if (viewport == nullptr || c == nullptr) return 0.0f;
    // Uses last laid-out sizes: content 1500 over viewport 1000 gives 500, and shorter content
    // gives 0.
    return std::max(0.0f, c->Size().y - viewport->Size().y);
}

float ScrollView::ScrollPosition() const {
    const RectTransform* c = content_.Get();
    return c != nullptr ? c->AnchoredPosition().y : 0.0f;
}

void ScrollView::SetScrollPosition(float units) {
    if (RectTransform* c = content_.Get()) c->SetAnchoredPosition({c->AnchoredPosition().x, std::clamp(units, 0.0f, MaxScroll())});
}

float ScrollView::PixelsPerUnit() const {
    const auto* viewport = gameObject().GetComponent<RectTransform>();
    if (viewport == nullptr) return 1.0f;
    // The matrix flips y, so the scale's sign is dropped; a near-zero scale falls back to 1 to
    // keep the division in OnDrag finite.
    const float s = std::fabs(viewport->LocalToScreen().d);
    return s > 1e-4f ? s : 1.0f;
}

void ScrollView::OnBeginDrag(PointerEventData& /*event*/) {
    dragging_ = true;
    // Taking hold of the content stops a glide in progress.
    velocity_ = 0.0f;
    lastDragTime_ = Time::RealtimeSinceStartup();
    lastDragStep_ = 0.0f;
}

void ScrollView::OnDrag(PointerEventData& event) {
    // Screen y grows downwards; pulling the finger up pushes the content up.
    const float step = -event.delta.y / PixelsPerUnit();
    SetScrollPosition(ScrollPosition() + step);
    const double now = Time::RealtimeSinceStartup();
    const auto dt = static_cast<float>(now - lastDragTime_);
    // Events almost no time apart keep the previous speed instead of dividing by a tiny interval.
    if (dt > 1e-4f) velocity_ = step / dt;
    lastDragTime_ = now;
    lastDragStep_ = step;
}

void ScrollView::OnEndDrag(PointerEventData& /*event*/) { dragging_ = false; }

void ScrollView::Update() {
    if (dragging_ || velocity_ == 0.0f) return;
    const float dt = Time::UnscaledDeltaTime();
    SetScrollPosition(ScrollPosition() + velocity_ * dt);
    // Raising the rate to dt makes the decay independent of frame rate: at 0.135, a speed of 1000
    // is 135 after one second.
    velocity_ *= std::pow(deceleration_, dt);
    const float pos = ScrollPosition();
    // Decay alone never reaches zero, so slow glides are cut off, as are those at either end.
    if (std::fabs(velocity_) < 1.0f || pos <= 0.0f || pos >= MaxScroll()) velocity_ = 0.0f;
}

}  // namespace engine
