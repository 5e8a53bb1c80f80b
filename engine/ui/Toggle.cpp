/*
 * Holds an on/off state shown by activating or hiding a checkmark object, flipped by clicks while
 * interactable.
 */
#include "engine/ui/Toggle.h"

#include "engine/core/GameObject.h"

namespace engine {

void Toggle::SetIsOn(bool on) {
    // Setting the same state again raises no event.
    if (on == isOn_) return;
    // State and checkmark change before listeners run, so they read the new state.
    SetIsOnWithoutNotify(on);
    if (onValueChanged_.HasListeners()) onValueChanged_.Raise(isOn_);
}

void Toggle::SetIsOnWithoutNotify(bool on) {
    isOn_ = on;
    RefreshGraphic();
}

void Toggle::SetGraphic(GameObject* checkmark) {
    checkmark_ = checkmark;
    RefreshGraphic();
}

void Toggle::RefreshGraphic() {
    if (GameObject* c = checkmark_.Get()) c->SetActive(isOn_);
}

void Toggle::OnPointerDown(PointerEventData& /*event*/) {
    if (IsInteractable()) SetPressed(true);
}

void Toggle::OnPointerUp(PointerEventData& /*event*/) { SetPressed(false); }

void Toggle::OnPointerClick(PointerEventData& /*event*/) {
    if (IsInteractable()) SetIsOn(!isOn_);
}

}  // namespace engine
