/*
 * Leads the player through the first-run privacy questions as one routine that pauses while a
 * popup is open. AskPrivacy sets a flag, shows a popup and waits until the flag falls. The popup's
 * continue button ends in AgeSelected or TermsAgreed, which store the answer and clear the flag
 * once the popup has finished hiding. The popups are held as Refs and looked up at each use, so a
 * destroyed one reads as null.
 */
#include "game/privacy/PrivacyFlow.h"

#include "engine/core/GameObject.h"
#include "game/core/Dev.h"
#include "game/persistence/PreferencesManager.h"
#include "game/privacy/AgeGatePopup.h"
#include "game/privacy/ConsentPopup.h"
#include "game/privacy/Geolocation.h"
#include "game/privacy/LegalPages.h"
#include "game/privacy/PagePopup.h"
#include "game/privacy/PrivacyManager.h"
#include "game/ui/Popup.h"

namespace game {
void PrivacyFlow::SetPopups(Popup* ageGate, Popup* consent) {
    ageGatePopup = engine::Ref<Popup>(ageGate);
    consentPopup = engine::Ref<Popup>(consent);
}

void PrivacyFlow::SetPagePopup(PagePopup* page) { pagePopup = engine::Ref<PagePopup>(page); }

engine::Routine PrivacyFlow::AskPrivacy() {
    // 5. Runs while the player answers the age gate.
    Geolocation::Initialize();

    // 6. The age, once per installation.
    if (!PreferencesManager::Age()) {
        // With no gate the step is logged and passed over; no age is stored, so the next launch
        // asks again.
        if (Popup* gate = ageGatePopup.Get()) {
            // Raised before the popup is shown, because AgeSelected ignores a press while it is
            // down.
            checkingAge = true;
            gate->gameObject().SetActive(true);
            gate->Show();
            co_await engine::WaitWhile([this] { return checkingAge; });
        } else {
            Dev::LogError("Privacy: no age gate to show");
        }
    }

    // 7. At most the request's timeout. (A wait always takes a frame: none when nothing loads.)
    if (Geolocation::IsLoading()) co_await engine::WaitWhile([] { return Geolocation::IsLoading(); });

    // 8. Consent, where the country rules call for it, until given once.
    const bool showPrivacy = PrivacyManager::ShowPrivacyConsent();
    // Both questions are put after the wait, since their answers depend on the country rules that
    // were loading.
    const bool showAd = PrivacyManager::ShowAdConsent();
    if ((showPrivacy || showAd) && !PreferencesManager::ConsentGiven()) {
        Popup* popup = consentPopup.Get();
        // The popup alone is not enough: without its ConsentPopup nothing could report the choice,
        // and the wait would not end.
        ConsentPopup* consent = popup != nullptr ? popup->gameObject().GetComponent<ConsentPopup>() : nullptr;
        if (consent != nullptr) {
            waitingForConsent = true;
            popup->gameObject().SetActive(true);
            // Set before Show, so the popup opens with or without the advertising choice as the
            // rules ask.
            consent->SetShowPersonalizedAds(showAd);
            popup->Show();
            co_await engine::WaitWhile([this] { return waitingForConsent; });
            Dev::Log("Terms agreed");
        } else {
            Dev::LogError("Privacy: no consent screen to show");
        }
    }
}

void PrivacyFlow::AgeSelected() {
    Popup* popup = ageGatePopup.Get();
    auto* gate = popup != nullptr ? popup->gameObject().GetComponent<AgeGatePopup>() : nullptr;
    // A press that arrives when nobody waits must not overwrite the stored age.
    if (gate == nullptr || !checkingAge) return;
    PreferencesManager::SetAge(gate->SelectedAge());
    // The hide ends later, when this component may be gone; the Ref then gives null and the
    // callback does nothing.
    engine::Ref<PrivacyFlow> self(this);
    popup->HideWithCallback([self] {
        if (PrivacyFlow* flow = self.Get()) flow->checkingAge = false;
    });
}

void PrivacyFlow::TermsAgreed() {
    Popup* popup = consentPopup.Get();
    auto* consent = popup != nullptr ? popup->gameObject().GetComponent<ConsentPopup>() : nullptr;
    // Consent is recorded only while the routine is waiting for it.
    if (consent == nullptr || !waitingForConsent) return;
    PreferencesManager::SetConsentGiven(true);
    // Absent when the choice was not shown: that removes any stored choice.
    PreferencesManager::SetPersonalizedAds(consent->PersonalizedAdsAccepted());
    engine::Ref<PrivacyFlow> self(this);
    engine::Ref<Popup> closing(popup);
    // The flag falls after the popup is switched off, so the loader goes on only when the screen
    // is out of the way.
    popup->HideWithCallback([self, closing] {
        if (Popup* p = closing.Get()) p->gameObject().SetActive(false);
        if (PrivacyFlow* flow = self.Get()) flow->waitingForConsent = false;
    });
}

void PrivacyFlow::NavigateToPrivacyPolicy() {
    // Passing the consent popup lets the page open on top of it; the consent wait goes on
    // meanwhile.
    LegalPages::Open(LegalPage::Kind::PrivacyPolicy, pagePopup.Get(), consentPopup.Get());
}

void PrivacyFlow::NavigateToTerms() { LegalPages::Open(LegalPage::Kind::Terms, pagePopup.Get(), consentPopup.Get()); }

}  // namespace game
