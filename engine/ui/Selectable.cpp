/*
 * Combines a control's own flag with its canvas groups to decide whether it responds, and tints
 * its graphic to match. The setters store state first, then call RefreshTint with the current
 * group state.
 */
#include "engine/ui/Selectable.h"

#include "engine/core/GameObject.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Graphic.h"

namespace engine {

bool Selectable::IsInteractable() const {
    return interactable_ && IsLive() && GroupStateOf(gameObject()).interactable;
}

Graphic* Selectable::TargetGraphic() const {
    if (Graphic* g = target_.Get()) return g;
    return gameObject().GetComponent<Graphic>();
}

void Selectable::RefreshTint(bool groupsInteractable) {
    Graphic* g = TargetGraphic();
    if (g == nullptr) return;
    // Disabled takes precedence over pressed, so a control switched off while held shows the
    // disabled colour.
    if (!interactable_ || !groupsInteractable) {
        g->SetTint(colors_.disabled);
    } else if (pressed_) {
        g->SetTint(colors_.pressed);
    } else {
        g->SetTint(colors_.normal);
    }
}

// A control disabled while held must not come back pressed.
void Selectable::OnDisable() { pressed_ = false; }

// The look changes at once; the layout pass also catches changes of the groups above.
void Selectable::SetInteractable(bool v) {
    interactable_ = v;
    RefreshTint(GroupStateOf(gameObject()).interactable);
}

void Selectable::SetPressed(bool p) {
    pressed_ = p;
    RefreshTint(GroupStateOf(gameObject()).interactable);
}

}  // namespace engine
