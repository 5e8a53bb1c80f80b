/*
 * Opens the terms or the privacy policy, first at the configured address in the browser and
 * otherwise in the game's own page popup.
 */
#include "game/privacy/LegalPages.h"

#include "game/core/Deployment.h"
#include "game/core/Dev.h"
#include "game/core/Pages.h"
#include "game/privacy/PagePopup.h"

namespace game {

void LegalPages::Open(LegalPage::Kind kind, PagePopup* inGame, Popup* from) {
    const bool terms = kind == LegalPage::Kind::Terms;
    const DeploymentSettings& settings = Deployment::Settings();
    const std::string& url = terms ? settings.TermsUrl : settings.PrivacyPolicyUrl;
    const char* what = terms ? "terms" : "privacy policy";
    if (!url.empty()) {
        // Success ends here, so the player never gets both the browser and the popup.
        if (Pages::Open(what, url)) return;
        // Refused or failed (logged): the page is still there to read.
    }
    // Callers may pass null; then the request is logged and nothing opens.
    if (inGame == nullptr) {
        Dev::LogError(std::string("Page not shown (no page popup): ") + what);
        return;
    }
    Dev::Log(std::string("Showing page: ") + what);
    inGame->ShowPage(kind, from);
}

}  // namespace game
