/*
 * Turns drags, wheel notches and keys into the anchored y position of the content. Every movement
 * goes through SetScrollPosition, which clamps it to the range that MaxScroll derives from the
 * laid-out sizes. Dragging also records a velocity, and once the drag ends Update carries the
 * content on with it until it fades or reaches an end. Without content or a viewport rectangle the
 * range is zero.
 */
#include "engine/ui/ScrollView.h"

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/ui/RectMask.h"
#include "engine/ui/RectTransform.h"

namespace engine {

void ScrollView::Awake() {
    if (gameObject().GetComponent<RectMask>() == nullptr) gameObject().AddComponent<RectMask>();
}

// With anchor and pivot on the top edge and y up, a positive anchored y pushes the content up, so
// that y is the scroll position itself. A zero width delta makes the content as wide as the
// viewport, while its height is kept.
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
    // Content 1000 high in a viewport of 600 gives 400; content shorter than the viewport gives 0
    // and cannot scroll.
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
    const float s = std::fabs(viewport->LocalToScreen().d);
    return s > 1e-4f ? s : 1.0f;
}

void ScrollView::OnBeginDrag(PointerEventData& /*event*/) {
    dragging_ = true;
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
    // Two events at almost the same time would divide by nearly zero, so the previous velocity
    // stands.
    if (dt > 1e-4f) velocity_ = step / dt;
    lastDragTime_ = now;
    lastDragStep_ = step;
}

void ScrollView::OnEndDrag(PointerEventData& /*event*/) { dragging_ = false; }

float ScrollView::RequestedStep() const {
    float step = 0.0f;
    const auto* viewport = gameObject().GetComponent<RectTransform>();
    if (const float notches = Input::MouseWheel().y; notches != 0.0f && viewport != nullptr &&
                                                     viewport->ContainsScreenPoint(Input::MousePosition())) {
        step -= notches * lineStep_;
    }
    if (!keyboard_) return step;
    // A page leaves one line of overlap: 600 high with a line step of 60 moves 540. It is never
    // less than one line.
    const float page = viewport != nullptr ? std::max(lineStep_, viewport->Size().y - lineStep_) : lineStep_;
    if (Input::GetKeyDown(SDLK_DOWN)) step += lineStep_;
    if (Input::GetKeyDown(SDLK_UP)) step -= lineStep_;
    if (Input::GetKeyDown(SDLK_PAGEDOWN) || Input::GetKeyDown(SDLK_SPACE)) step += page;
    if (Input::GetKeyDown(SDLK_PAGEUP)) step -= page;
    // Home and End go all the way, whatever else was pressed.
    if (Input::GetKeyDown(SDLK_HOME)) step = -ScrollPosition();
    if (Input::GetKeyDown(SDLK_END)) step = MaxScroll() - ScrollPosition();
    return step;
}

void ScrollView::Update() {
    if (const float step = RequestedStep(); step != 0.0f && !dragging_) {
        velocity_ = 0.0f;  // a key or notch stops a glide where it lands
        SetScrollPosition(ScrollPosition() + step);
        return;
    }
    // Releasing the drag leaves the velocity in place, and that is what starts the glide here.
    if (dragging_ || velocity_ == 0.0f) return;
    const float dt = Time::UnscaledDeltaTime();
    SetScrollPosition(ScrollPosition() + velocity_ * dt);
    // Raising the rate to the frame time makes the slowdown independent of frame rate: at 0.135,
    // two frames of half a second keep as much speed as one of a full second.
    velocity_ *= std::pow(deceleration_, dt);
    const float pos = ScrollPosition();
    if (std::fabs(velocity_) < 1.0f || pos <= 0.0f || pos >= MaxScroll()) velocity_ = 0.0f;
}

}  // namespace engine
