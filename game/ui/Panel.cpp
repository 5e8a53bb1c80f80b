#include "game/ui/Panel.h"

#include "engine/core/GameObject.h"
#include "engine/ui/CanvasGroup.h"
#include "game/ui/IDisplayable.h"

namespace game {

void Panel::Awake() {
    Find();
    canvasGroup->SetEnabled(true);
    Toggle(visibleAtStart, false);
}

void Panel::Find() {
    // A screen's component may join the object after the panel woke (built in a running world).
    if (displayable == nullptr) displayable = gameObject().GetComponent<IDisplayable>();
    if (canvasGroup != nullptr) return;
    canvasGroup = gameObject().GetComponent<engine::CanvasGroup>();
    // The group is what makes a panel a panel: add it when the object lacks one.
    if (canvasGroup == nullptr) canvasGroup = &gameObject().AddComponent<engine::CanvasGroup>();
}

void Panel::Toggle(bool show, bool triggerEvents) {
    Find();  // a panel may be toggled before its object first became active
    visible = show;
    if (canvasGroup != nullptr) {
        canvasGroup->SetAlpha(show ? 1.0f : 0.0f);
        canvasGroup->SetInteractable(show);
        canvasGroup->SetBlocksRaycasts(show);
    }
    if (triggerEvents && displayable != nullptr) {
        if (show) {
            displayable->OnShow();
        } else {
            displayable->OnHide();
        }
    }
}

}  // namespace game
