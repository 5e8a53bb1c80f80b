/*
 * Keeps the three choice toggles, the agree-to-all toggle and the continue button in step. A
 * single tick arrives in ChoiceChanged and agree-to-all in TickAll; both end in EvaluateChoices,
 * which records the ads answer and enables or disables continue. SetShowPersonalizedAds has to
 * come before OnShow, which is where the flag picks the block and the window height.
 */
#include "game/privacy/ConsentPopup.h"

#include "engine/core/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Toggle.h"
#include "game/privacy/PrivacyFlow.h"

namespace game {

void ConsentPopup::SetParts(Parts p) {
    parts = p;
    for (auto& s : subscriptions) s.Reset();
    engine::Ref<ConsentPopup> self(this);
    // The next free slot. Three toggles, agree-to-all and continue use at most 5, the size of the
    // array; another subscription needs a larger one. Missing parts take no slot.
    int next = 0;
    for (engine::Toggle* toggle : {parts.termsToggle, parts.adsToggle, parts.privacyToggle}) {
        if (toggle == nullptr) continue;
        subscriptions[next++] = toggle->OnValueChanged().Subscribe([self](bool) {
            if (ConsentPopup* popup = self.Get()) popup->ChoiceChanged();
        });
    }
    if (parts.agreeToAllToggle != nullptr) {
        subscriptions[next++] = parts.agreeToAllToggle->OnValueChanged().Subscribe([self](bool value) {
            if (ConsentPopup* popup = self.Get()) popup->TickAll(value);
        });
    }
    if (parts.continueButton != nullptr) {
        subscriptions[next++] = parts.continueButton->OnClick().Subscribe([self] {
            ConsentPopup* popup = self.Get();
            if (popup == nullptr) return;
            if (PrivacyFlow* flow = popup->loader.Get()) flow->TermsAgreed();
        });
    }
}

void ConsentPopup::SetLoader(PrivacyFlow* flow) { loader = engine::Ref<PrivacyFlow>(flow); }

void ConsentPopup::OnShow() {
    if (parts.simpleContinueBlock != nullptr) parts.simpleContinueBlock->SetActive(!showPersonalizedAds);
    if (parts.complexContinueBlock != nullptr) parts.complexContinueBlock->SetActive(showPersonalizedAds);
    if (parts.window != nullptr) {
        // A height of 0, the default in Parts, leaves the window at its present size.
        const float height = showPersonalizedAds ? parts.complexHeight : parts.simpleHeight;
        if (height > 0.0f) parts.window->SetHeight(height);
    }
    if (showPersonalizedAds) {
        // Only the complex block records an ads answer; the simple one leaves
        // personalizedAdsAccepted as it was.
        EvaluateChoices();
    } else if (parts.continueButton != nullptr) {
        parts.continueButton->SetInteractable(true);  // continuing is agreeing
    }
}

void ConsentPopup::EvaluateChoices() {
    // A missing ads toggle counts as a refusal. The answer is stored but plays no part in enabling
    // the button.
    personalizedAdsAccepted = parts.adsToggle != nullptr && parts.adsToggle->IsOn();
    const bool terms = parts.termsToggle != nullptr && parts.termsToggle->IsOn();
    const bool privacy = parts.privacyToggle != nullptr && parts.privacyToggle->IsOn();
    if (parts.continueButton != nullptr) parts.continueButton->SetInteractable(terms && privacy);
}

void ConsentPopup::ChoiceChanged() {
    const auto on = [](const engine::Toggle* t) { return t != nullptr && t->IsOn(); };
    if (parts.agreeToAllToggle != nullptr) {
        // Set without notifying, or TickAll would run and clear the other toggles too. If all are
        // ticked and ads is then unticked, agree-to-all goes off, while terms and privacy stay on
        // and continue stays enabled.
        parts.agreeToAllToggle->SetIsOnWithoutNotify(on(parts.termsToggle) && on(parts.adsToggle) &&
                                                     on(parts.privacyToggle));
    }
    EvaluateChoices();
}

void ConsentPopup::TickAll(bool value) {
    for (engine::Toggle* toggle : {parts.termsToggle, parts.adsToggle, parts.privacyToggle}) {
        // Notifying here would run ChoiceChanged after the first toggle, while the others still
        // hold their old state, and switch agree-to-all back off. The choices are evaluated once,
        // after the loop.
        if (toggle != nullptr) toggle->SetIsOnWithoutNotify(value);
    }
    EvaluateChoices();
}

}  // namespace game
