#pragma once
// The privacy screens as the editor would have saved them: the age gate and
// the consent screen (loader scene), the settings popup (main menu) and the
// page popup that shows the terms and the privacy policy (both scenes). Each is a closed popup until shown; object names are what
// scripts and tests address ("AgeGatePopup/ageSlider", "ConsentPopup/termsToggle").
namespace engine {
class GameObject;
}

namespace game {

class AgeGatePopup;
class ConsentPopup;
class PagePopup;
class Popup;
class PrivacyFlow;
class SettingsPopup;

class PrivacyScreens {
public:
    static constexpr int MaxAge = 99;

    // The age gate and the consent screen, told to `flow` and handed to it.
    static void BuildLoaderPopups(engine::GameObject* canvas, PrivacyFlow& flow);
    static Popup& BuildAgeGatePopup(engine::GameObject* canvas, PrivacyFlow& flow);
    static Popup& BuildConsentPopup(engine::GameObject* canvas, PrivacyFlow& flow);
    static Popup& BuildSettingsPopup(engine::GameObject* canvas);
    // The terms and privacy policy as the game's own scrollable page ("PagePopup/page").
    static PagePopup& BuildPagePopup(engine::GameObject* canvas);
};

}  // namespace game
