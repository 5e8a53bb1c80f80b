// The settings popup, and every privacy screen drawn in English and German.
#include <gtest/gtest.h>

#include "engine/ui/Image.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "game/privacy/ConsentPopup.h"
#include "game/privacy/SettingsPopup.h"
#include "tests/privacy/PrivacySceneFixture.h"

namespace {

using game::PreferencesManager;

// Opens the settings popup over the loader's scene and compares its controls with the stored
// preferences, then draws the privacy screens in both languages. A preference that shapes the
// popup, such as the ads choice, is stored before the popup is built and shown. Taps go through
// the fixture's event system, and what they changed is read back from PreferencesManager. Tests
// that build the scene more than once destroy the old world first, so that lookups by name find
// the new objects.
class SettingsPopupTest : public privacytest::PrivacySceneTest {
protected:
    // BuildLoader has to run first because it creates the canvas the popup is built on. The 40
    // frames let the opening animation finish before a test taps anything. The returned reference
    // lasts until the world is destroyed.
    game::Popup& OpenSettings() {
        BuildLoader();
        game::Popup* popup = nullptr;
        {
            engine::World::ConstructionScope scope(world);
            popup = &game::PrivacyScreens::BuildSettingsPopup(canvasObject);
        }
        popup->Show();
        Step(40);
        return *popup;
    }
    float WindowHeight() {
        return Find("SettingsPopup/Window").GetComponent<engine::RectTransform>()->SizeDelta().y;
    }
};

TEST_F(SettingsPopupTest, NoAdsCheckboxUntilAChoiceIsStored) {
    OpenSettings();
    EXPECT_FALSE(Find("SettingsPopup/personalisedAdsContainer").ActiveInHierarchy()) << "shown without a stored choice";
    // With the ads row hidden the card must shrink; a height of 1000 or more means its space was
    // kept.
    EXPECT_LT(WindowHeight(), 1000.0f) << "the card keeps the empty row";
    // The rows below moved up, and still work.
    Tap("SettingsPopup/closeButton");
    Step(40);
    EXPECT_FALSE(Shown("SettingsPopup"));
    // Opening and closing the popup must not turn a missing choice into a stored one.
    EXPECT_EQ(PreferencesManager::PersonalizedAds(), std::nullopt);
}

TEST_F(SettingsPopupTest, StoredChoiceIsShownAndChanged) {
    for (const bool stored : {false, true}) {
        SCOPED_TRACE(stored);
        world.DestroyAll();
        PreferencesManager::SetPersonalizedAds(stored);
        OpenSettings();
        ASSERT_TRUE(Find("SettingsPopup/personalisedAdsContainer").ActiveInHierarchy());
        EXPECT_EQ(On("SettingsPopup/personalisedAdsCheckbox"), stored);
        // Setting the checkbox to the stored value while opening must not act like a tap and write
        // the opposite.
        EXPECT_EQ(PreferencesManager::PersonalizedAds(), std::optional<bool>(stored)) << "showing it stored nothing";
        // Two taps check both directions: a stored false goes to true and back to false, a stored
        // true the other way round.
        Tap("SettingsPopup/personalisedAdsCheckbox");
        EXPECT_EQ(PreferencesManager::PersonalizedAds(), std::optional<bool>(!stored));
        Tap("SettingsPopup/personalisedAdsCheckbox");
        EXPECT_EQ(PreferencesManager::PersonalizedAds(), std::optional<bool>(stored));
    }
}

TEST_F(SettingsPopupTest, ClearingAnalyticsDataSaysSoAndSwitchesSetTheSound) {
    OpenSettings();
    Tap("SettingsPopup/clearDataButton");
    Step(40);
    ASSERT_TRUE(Shown("MessagePopup"));
    EXPECT_EQ(Find("MessagePopup/Window/Face/Text").GetComponent<engine::Text>()->GetText(),
              "Your analytics data has been cleared.");
    // Close the message before going on, since the taps below go through the event system and
    // could land on it instead of the switches.
    Tap("MessagePopup/OkButton");
    Step(40);
    EXPECT_FALSE(Shown("MessagePopup"));

    // Nothing in this test set the music before, so this also checks that it is on by default.
    EXPECT_TRUE(PreferencesManager::MusicEnabled());
    Tap("SettingsPopup/Music/Switch");
    EXPECT_FALSE(PreferencesManager::MusicEnabled());
    Tap("SettingsPopup/Sounds/Switch");
    EXPECT_FALSE(PreferencesManager::SoundsEnabled());
    Tap("SettingsPopup/Sounds/Switch");
    EXPECT_TRUE(PreferencesManager::SoundsEnabled());
}

using PrivacyLooks = privacytest::PrivacySceneTest;

// Saved as PNGs when LANELOOP_PRIVACY_SHOTS names a folder; every text must
// fit its box in both languages.
TEST_F(PrivacyLooks, EveryScreenInEnglishAndGerman) {
    for (const char* language : {"en", "de"}) {
        SCOPED_TRACE(language);
        const std::string lang = language;
        world.DestroyAll();
        // Stored before the settings are built, because without a choice the ads row is hidden and
        // would be missing from the picture.
        PreferencesManager::SetPersonalizedAds(true);  // the settings show the checkbox
        BuildLoader(language);
        game::Popup* settings = nullptr;
        {
            engine::World::ConstructionScope scope(world);
            auto& backdrop = engine::GameObject::Create("Backdrop", canvasObject);
            backdrop.AddComponent<engine::RectTransform>().Stretch();
            backdrop.AddComponent<engine::Image>().SetGradient(engine::Color::Hex(0x3B6FD8), engine::Color::Hex(0x22B6C8));
            // The first sibling is drawn first, which keeps the backdrop behind the popups.
            backdrop.transform().SetSiblingIndex(0);
            settings = &game::PrivacyScreens::BuildSettingsPopup(canvasObject);
        }
        Step();

        game::Popup& gate = PopupNamed("AgeGatePopup");
        // The popups are shown directly and the flow is never started, so no geo answer is needed
        // here.
        gate.Show();
        Find("AgeGatePopup/ageSlider").GetComponent<engine::Slider>()->SetValue(30);
        Shot("age-gate-" + lang);
        gate.Hide();
        Step(40);

        // Searched from the canvas because a lookup by root name finds only active objects, and
        // this popup may be inactive.
        engine::GameObject* consentRoot = Find("Canvas").FindChild("ConsentPopup");
        ASSERT_NE(consentRoot, nullptr);
        for (const bool complex : {true, false}) {
            // Hiding the popup also deactivates its object, so the second pass has to activate it
            // again before Show.
            consentRoot->SetActive(true);
            auto& consent = *consentRoot->GetComponent<game::ConsentPopup>();
            consent.SetShowPersonalizedAds(complex);
            consentRoot->GetComponent<game::Popup>()->Show();
            Step(40);
            // One ticked box gives a mixed picture: terms on, the others off and continue still
            // disabled. The simple variant has no toggles to tap.
            if (complex) Tap("ConsentPopup/termsToggle");
            Shot(std::string("consent-") + (complex ? "choices-" : "simple-") + lang);
            consentRoot->GetComponent<game::Popup>()->Hide();
            Step(40);
        }

        settings->Show();
        Shot("settings-" + lang);
        settings->Hide();
        Step(40);

        for (const char* key : {"privacy.ageTitle", "privacy.consentSimple", "privacy.acceptPrivacy",
                                "privacy.personalisedAds", "settings.clearData"}) {
            // A text equal to its own key is treated as a missing translation.
            EXPECT_NE(engine::Localization::Text(key), key) << "no text for " << key;
        }
    }
}

}  // namespace
