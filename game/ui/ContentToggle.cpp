/*
 * A click flips the active flag and starts a routine that slides the content's height; when no
 * routine can start, the height jumps to its final value. Both paths use the expanded height
 * measured in Awake, and the busy flag holds off further clicks until Slide or Toggle clears it.
 */
#include "game/ui/ContentToggle.h"

#include "engine/anim/Animator.h"
#include "engine/core/GameObject.h"
#include "engine/core/Math.h"
#include "engine/core/Time.h"
#include "engine/ui/RectTransform.h"

namespace game {

void ContentToggle::Awake() {
    // The content has to be set before this runs: without a RectTransform the measured height
    // stays 0 and SetHeight does nothing.
    if (auto* content = targetContent.Get()) targetRectTransform = content->GetComponent<engine::RectTransform>();
    if (targetRectTransform == nullptr) return;
    const engine::Vec2 anchorMin = targetRectTransform->AnchorMin();
    const engine::Vec2 anchorMax = targetRectTransform->AnchorMax();
    // Before the first layout only a fixed height is known for sure.
    initialHeight = anchorMin.y == anchorMax.y ? targetRectTransform->SizeDelta().y : targetRectTransform->Size().y;
}

void ContentToggle::Start() { UpdateStatus(false); }

void ContentToggle::Click() {
    if (busy) return;
    busy = true;
    active = !active;
    UpdateStatus(true);
}

void ContentToggle::UpdateStatus(bool animate) {
    if (arrowAnimator != nullptr) arrowAnimator->SetBool("Active", active);
    // A routine cannot start on an inactive object: then the content jumps.
    if (!animate || !StartRoutine(Slide())) Toggle();
}

void ContentToggle::Toggle() {
    SetHeight(active ? initialHeight : 0.0f);
    busy = false;
}

void ContentToggle::SetHeight(float height) {
    if (targetRectTransform == nullptr) return;
    const engine::Vec2 anchorMin = targetRectTransform->AnchorMin();
    const engine::Vec2 anchorMax = targetRectTransform->AnchorMax();
    if (anchorMin.y == anchorMax.y) {
        targetRectTransform->SetSizeDelta({targetRectTransform->SizeDelta().x, height});
    } else {
        targetRectTransform->SetHeight(height);
    }
}

engine::Routine ContentToggle::Slide() {
    const float from = active ? 0.0f : initialHeight;
    const float to = active ? initialHeight : 0.0f;
    slideTime = 0.0f;
    while (slideTime < 1.0f) {
        // Speed is in slides per second: the default 3 takes about a third of a second.
        slideTime += slideSpeed * engine::Time::UnscaledDeltaTime();
        // The last step can carry slideTime past 1. Clamping the curve's value keeps the height
        // between from and to, even with a curve that overshoots.
        SetHeight(engine::Lerp(from, to, engine::Clamp01(animationCurve.Evaluate(slideTime))));
        co_await engine::NextFrame();
    }
    busy = false;
}

}  // namespace game
