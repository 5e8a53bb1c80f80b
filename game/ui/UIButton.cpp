/*
 * Listens to the clicks of the Button on the same object, plays the touch sound and can block
 * further clicks, either until this component is disabled or for a fixed time.
 */
#include "game/ui/UIButton.h"

#include "engine/core/GameObject.h"
#include "engine/ui/Button.h"
#include "game/audio/AudioManager.h"
#include "game/core/Dev.h"

namespace game {

void UIButton::Awake() {
    button = gameObject().GetComponent<engine::Button>();
    if (button == nullptr) {
        Dev::LogWarning("UIButton without a button on " + gameObject().Name());
        return;
    }
    clicks = button->OnClick().Subscribe([this] { OnClicked(); });
}

void UIButton::OnDisable() {
    // Lifts a block left by a click, so the button works when its object is shown again.
    if (button != nullptr) button->SetInteractable(true);
}

void UIButton::OnDestroy() { clicks.Reset(); }

void UIButton::OnClicked() {
    // If another listener has already hidden the object, OnDisable has run, and a block set now
    // would still be there at the next showing.
    if (gameObject().ActiveInHierarchy()) {
        if (disableOnClick) {
            button->SetInteractable(false);
        } else if (disableTempOnClick) {
            StartRoutine(ReenableLater());
        }
    }
    if (!disableSound) {
        if (auto* audio = AudioManager::Instance()) audio->PlayTouchSound(1.0f);
    }
}

engine::Routine UIButton::ReenableLater() {
    button->SetInteractable(false);
    co_await engine::WaitForSecondsRealtime(TempDisableSeconds);
    button->SetInteractable(true);
}

}  // namespace game
