#pragma once
// The loader's first-run privacy steps, as one routine the loader awaits:
// start the country-rules fetch, ask the age when none is stored, wait for
// the fetch (at most its timeout), and show the consent screen when the
// rules call for it and consent was never given. Later launches pass
// straight through.
//
// The loader scene puts this component on the loader's object (the
// routine's waits refer to it), builds the popups with
// PrivacyScreens::BuildLoaderPopups and hands AskPrivacy to the loader as
// its first-run flow.
#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/Routine.h"

namespace game {

class AgeGatePopup;
class ConsentPopup;
class PagePopup;
class Popup;

class PrivacyFlow : public engine::Component {
public:
    // The two popups carry an AgeGatePopup and a ConsentPopup.
    void SetPopups(Popup* ageGate, Popup* consent);
    // Where the links show the game's own pages when no address is configured.
    void SetPagePopup(PagePopup* page);

    // Steps 5 to 8 of the loader's start routine.
    engine::Routine AskPrivacy();

    // The age gate's continue button.
    void AgeSelected();
    // The consent screen's continue button.
    void TermsAgreed();

    // The consent screen's links.
    void NavigateToPrivacyPolicy();
    void NavigateToTerms();

    [[nodiscard]] bool CheckingAge() const { return checkingAge; }
    [[nodiscard]] bool WaitingForConsent() const { return waitingForConsent; }

private:
    engine::Ref<Popup> ageGatePopup;
    engine::Ref<Popup> consentPopup;
    engine::Ref<PagePopup> pagePopup;
    bool checkingAge = false;
    bool waitingForConsent = false;
};

}  // namespace game
