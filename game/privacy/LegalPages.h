#pragma once
// Where the terms and the privacy policy are read: a configured https
// address opens in the system browser; without one (as shipped), or with
// an address that may not be opened, the game shows its own page.
#include "game/privacy/LegalPage.h"

namespace game {

class PagePopup;
class Popup;

class LegalPages {
public:
    // `from`: the popup the in-game page opens on top of, or null.
    static void Open(LegalPage::Kind kind, PagePopup* inGame, Popup* from = nullptr);
};

}  // namespace game
