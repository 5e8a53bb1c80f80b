/*
 * Passes the end of an animation state on to the animator's own object: a Popup there is told that
 * it has opened or closed, or the object is destroyed or deactivated.
 */
#include "game/ui/StateBehaviours.h"

#include "engine/anim/Animator.h"
#include "engine/core/GameObject.h"
#include "game/ui/Popup.h"

namespace game {

void OnPopupOpen::OnStateExit(engine::Animator& animator) {
    if (auto* popup = animator.gameObject().GetComponent<Popup>()) popup->Opened();
}

void OnPopupClose::OnStateExit(engine::Animator& animator) {
    if (auto* popup = animator.gameObject().GetComponent<Popup>()) popup->Closed();
}

void DestroyOnExit::OnStateExit(engine::Animator& animator) { engine::GameObject::Destroy(animator.gameObject()); }

void DisableOnExit::OnStateExit(engine::Animator& animator) { animator.gameObject().SetActive(false); }

}  // namespace game
