/*
 * Turns each frame's touches, or the mouse while no touch has been seen, into taps on the objects
 * under the pointer and into lift events. Update reads the input and hands each press to
 * TriggerTarget, which converts the screen position to a world point and calls OnTap on what lies
 * there. Lifts go out through the FingerLifts events, wherever the finger is.
 */
#include "game/race/scene/TouchManager.h"

#include "engine/core/GameObject.h"
#include "engine/input/Input.h"
#include "engine/physics/Collider2D.h"
#include "engine/physics/PhysicsSystem.h"
#include "engine/render/Camera.h"

namespace game {

void TouchManager::Update() {
    const auto touches = engine::Input::Touches();
    if (touches.empty()) {
        // The first touch sets this flag and Update does not clear it, so from then on each frame
        // without touches raises allTapUp and the mouse is ignored.
        if (touching) {
            if (FingerLifts::allTapUp.HasListeners()) FingerLifts::allTapUp.Raise();
        } else if (engine::Input::GetMouseButtonDown(0)) {
            TriggerTarget(MouseFinger, engine::Input::MousePosition());
        } else if (engine::Input::GetMouseButtonUp(0)) {
            if (FingerLifts::tapUpAnywhere.HasListeners()) FingerLifts::tapUpAnywhere.Raise(MouseFinger);
        }
        return;
    }
    touching = true;
    for (const engine::Touch& t : touches) {
        if (t.phase == engine::TouchPhase::Began) {
            TriggerTarget(t.fingerId, t.position);
        } else if (t.phase == engine::TouchPhase::Ended) {
            if (FingerLifts::tapUpAnywhere.HasListeners()) FingerLifts::tapUpAnywhere.Raise(t.fingerId);
        }
    }
}

void TouchManager::TriggerTarget(int fingerId, engine::Vec2 screenPosition) {
    (void)fingerId;  // the interface answers by position, whichever pointer it is
    if (const engine::InputSystem* input = engine::Input::System(); input != nullptr && input->PointerOverUi(screenPosition)) {
        return;
    }
    const engine::Camera* camera = engine::Camera::Main();
    if (camera == nullptr) return;
    const engine::Vec2 world = camera->ScreenToWorldPoint(screenPosition);
    // Taps may destroy or create objects: collect the receivers first.
    std::vector<engine::Ref<engine::Component>> receivers;
    // Nothing removes duplicates: an object returned for two of its colliders gets its OnTap
    // twice.
    for (engine::Collider2D* hit : engine::Physics2D::OverlapPointAll(world)) {
        if (hit == nullptr) continue;
        for (const auto& c : hit->gameObject().Components()) {
            if (dynamic_cast<ITappable*>(c.get()) != nullptr) receivers.emplace_back(c.get());
        }
    }
    for (const auto& r : receivers) {
        if (auto* tappable = dynamic_cast<ITappable*>(r.Get())) tappable->OnTap(fingerId);
    }
}

}  // namespace game
