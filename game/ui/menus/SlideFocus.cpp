/*
 * Eases a slide between its inactive and centred looks: SetActive sets the goal, Update moves
 * amount towards it and Apply turns amount into scale and alpha.
 */
#include "game/ui/menus/SlideFocus.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/core/Math.h"
#include "engine/core/Time.h"
#include "engine/ui/CanvasGroup.h"

namespace game {

void SlideFocus::SetControls(engine::CanvasGroup* controlsGroup) { controls = controlsGroup; }

void SlideFocus::Awake() {
    group = gameObject().GetComponent<engine::CanvasGroup>();
    if (group == nullptr) group = &gameObject().AddComponent<engine::CanvasGroup>();
    Apply();
}

void SlideFocus::SetActive(bool value, bool instantly) {
    active = value;
    if (engine::CanvasGroup* c = controls.Get()) {
        c->SetInteractable(value);
        c->SetBlocksRaycasts(value);
    }
    if (instantly || !started) amount = value ? 1.0f : 0.0f;
    Apply();
}

void SlideFocus::Update() {
    const float goal = active ? 1.0f : 0.0f;
    // Exact comparison works because the clamping below lands on the goal itself.
    if (amount == goal) return;
    // At Speed 8 a full change takes 1 / 8 = 0.125 seconds.
    const float step = engine::Time::UnscaledDeltaTime() * Speed;
    amount = goal > amount ? std::min(goal, amount + step) : std::max(goal, amount - step);
    Apply();
}

void SlideFocus::Apply() {
    // Smoothstep: amount 0.25 gives 0.0625 * 2.5 = 0.156, hence a scale of about 0.88.
    const float eased = amount * amount * (3.0f - 2.0f * amount);
    transform().SetLocalScale(engine::Lerp(InactiveScale, 1.0f, eased));
    if (group != nullptr) group->SetAlpha(engine::Lerp(InactiveAlpha, 1.0f, eased));
}

}  // namespace game
