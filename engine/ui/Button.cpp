/*
 * Turns pointer events into a pressed state and a click event.
 */
#include "engine/ui/Button.h"

namespace engine {

void Button::OnPointerDown(PointerEventData& /*event*/) {
    if (IsInteractable()) SetPressed(true);
}

// No interactable test here, so a press ends even if the button was disabled meanwhile.
void Button::OnPointerUp(PointerEventData& /*event*/) { SetPressed(false); }

void Button::OnPointerClick(PointerEventData& /*event*/) {
    if (!IsInteractable()) return;
    if (onClick_.HasListeners()) onClick_.Raise();
}

}  // namespace engine
