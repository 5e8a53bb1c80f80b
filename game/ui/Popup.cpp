#include "game/ui/Popup.h"

#include <string>
#include <utility>

#include "engine/anim/Animator.h"
#include "engine/core/GameObject.h"
#include "game/ui/Panel.h"
#include "game/ui/PopupAnimation.h"

namespace game {
namespace {
const std::string kVisible(PopupAnimation::Visible);
const std::string kMinimised(PopupAnimation::Minimised);
}  // namespace

void Popup::Awake() {
    Find();
    if (animator != nullptr) {
        if (animator->Controller() == nullptr) animator->SetController(PopupAnimation::Controller());
        // Popups open over a paused race too (time scale 0).
        animator->SetUpdateMode(engine::Animator::UpdateMode::UnscaledTime);
    }
}

void Popup::Find() {
    if (animator == nullptr) animator = gameObject().GetComponent<engine::Animator>();
    if (panel == nullptr) panel = gameObject().GetComponent<Panel>();
}

bool Popup::IsShown() const { return animator != nullptr && animator->GetBool(kVisible); }

void Popup::Show(engine::GameObject* popupFrom) {
    if (!gameObject().ActiveSelf()) gameObject().SetActive(true);
    Find();
    if (panel != nullptr) panel->Toggle(true, true);
    Popup* from = popupFrom != nullptr ? popupFrom->GetComponent<Popup>() : nullptr;
    if (from == this) from = nullptr;
    if (from != nullptr) {
        // The popup behind keeps dimming the scene; this one adds no second backdrop.
        if (auto* bg = background.Get()) bg->SetActive(false);
        from->Minimise();
        returnToPopup = from;
    } else if (auto* bg = background.Get()) {
        bg->SetActive(true);
    }
    if (animator != nullptr) animator->SetBool(kVisible, true);
}

void Popup::Show(Popup& popupFrom) { Show(&popupFrom.gameObject()); }

void Popup::ShowWithCallback(Callback callback) {
    onPopupOpened = std::move(callback);
    Show(nullptr);
    // Already open: no opening animation will come to run it.
    if (animator != nullptr && animator->IsInState(std::string(PopupAnimation::OpenState))) Opened();
}

void Popup::Hide() {
    if (animator == nullptr) return;
    // Brought forward at once, while this one is still closing.
    if (Popup* back = returnToPopup.Get()) back->Maximise();
    returnToPopup.Reset();
    animator->SetBool(kVisible, false);
}

void Popup::HideWithCallback(Callback callback) {
    onPopupClosed = std::move(callback);
    Hide();
    // Never opened (or already closed): no closing animation will come to run it.
    if (animator != nullptr && animator->IsInState(std::string(PopupAnimation::ClosedState))) Closed();
}

void Popup::Minimise() {
    if (animator != nullptr) animator->SetBool(kMinimised, true);
}

void Popup::Maximise() {
    if (animator != nullptr) animator->SetBool(kMinimised, false);
}

void Popup::Opened() {
    Callback callback = std::exchange(onPopupOpened, nullptr);
    if (callback) callback();
}

void Popup::Closed() {
    Callback callback = std::exchange(onPopupClosed, nullptr);
    if (callback) callback();
    // The callback may have shown this popup again: then it stays visible.
    if (!IsShown() && panel != nullptr) panel->Toggle(false, true);
}

}  // namespace game
