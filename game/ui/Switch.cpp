/*
 * Holds the on/off value and copies it to the animator, comparing the two every frame so that an
 * animator that was reset gets the value again.
 */
#include "game/ui/Switch.h"

#include "engine/anim/Animator.h"
#include "engine/core/GameObject.h"

namespace game {

void Switch::Awake() { animator = gameObject().GetComponent<engine::Animator>(); }

void Switch::OnEnable() { Refresh(); }

void Switch::Update() {
    if (animator != nullptr && animator->GetBool("Active") != active) Refresh();
}

void Switch::SetActive(bool value) {
    active = value;
    Refresh();
}

void Switch::Refresh() {
    if (animator != nullptr) animator->SetBool("Active", active);
}

void Switch::OnPointerClick(engine::PointerEventData& /*event*/) {
    // Flipped before the event is raised, so listeners already read the new value from Active().
    active = !active;
    Refresh();
    if (onValueChanged.HasListeners()) onValueChanged.Raise(active);
}

}  // namespace game
