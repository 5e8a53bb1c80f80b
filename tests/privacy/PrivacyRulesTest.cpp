// The privacy answers over the stored age, choices and country rules.
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "game/privacy/PrivacyManager.h"
#include "tests/privacy/PrivacyFixture.h"

namespace {

using game::PreferencesManager;
using game::PrivacyManager;

using PrivacyRulesTest = privacytest::PrivacyTest;

// Checks the answers PrivacyManager derives from stored values, table by table, without a scene.
// Each case writes the age and choices to PreferencesManager and then starts a new launch.
// FetchedBefore does that with country rules stored and marked as fetched; the other path clears
// the fetched flag and calls NewLaunch alone. The cases of a test share one preference store, so
// each must overwrite what the case before left behind.
std::string AgeName(std::optional<int> age) { return age ? std::to_string(*age) : "none"; }

TEST_F(PrivacyRulesTest, ChildAndConsentAgeOverAgeAndCountryAgeOfConsent) {
    struct Case {
        std::optional<int> age;
        std::optional<int> ageOfConsent;  // DP_AC
        bool child;
        bool underConsentAge;
    };
    // Two limits apply. A child is anyone under 13, whatever the country says. The consent age is
    // DP_AC, or 16 when that is null, and reaching it is enough: age 13 is under consent age with
    // no DP_AC but not with DP_AC 13, and age 16 passes in both. With no age stored, both answers
    // are true.
    const std::vector<Case> cases = {
        {std::nullopt, std::nullopt, true, true}, {std::nullopt, 13, true, true},
        {12, std::nullopt, true, true},           {12, 13, true, true},
        {13, std::nullopt, false, true},          {13, 13, false, false},
        {15, std::nullopt, false, true},          {15, 13, false, false},
        {16, std::nullopt, false, false},         {16, 13, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("age " + AgeName(c.age) + ", DP_AC " + AgeName(c.ageOfConsent));
        PreferencesManager::SetAge(c.age);

        // Before any successful fetch the consent age is not known.
        PreferencesManager::SetGeolocationFetched(false);
        // The previous case ended with the rules marked as fetched, so the flag is cleared before
        // this restart. The child answer needs no country rules and is known already; the consent
        // answer stays nullopt, which differs from false.
        NewLaunch();
        EXPECT_EQ(PrivacyManager::IsUnderAgeForCoppa(), c.child);
        EXPECT_EQ(PrivacyManager::IsUnderConsentAge(), std::nullopt);

        // The same age again, now with rules stored. The child answer must not change, while the
        // consent answer becomes definite.
        FetchedBefore(c.ageOfConsent, false, false);
        EXPECT_EQ(PrivacyManager::IsUnderAgeForCoppa(), c.child);
        EXPECT_EQ(PrivacyManager::IsUnderConsentAge(), std::optional<bool>(c.underConsentAge));
    }
}

TEST_F(PrivacyRulesTest, ConsentScreensAndDataCollection) {
    // What Geolocation stores for DP_PPAR / DP_CCR missing, false, true:
    // false, false, true ("known" after any successful fetch).
    struct Case {
        const char* what;
        bool fetched;
        std::optional<bool> privacyRequired;
        std::optional<bool> cookiesRequired;
        int age;  // DP_AC null: consent age 16
        bool consentGiven;
        bool showPrivacy;
        bool showAd;
        bool collect;
    };
    // Collection is allowed once consent is given, or when the fetched rules say that privacy
    // consent is not required. Unknown rules count as a no: the null answer gives false, while a
    // stored false gives true. The ad consent needs the cookie rule and an age of at least 16
    // here, so 15 turns it off and leaves the privacy consent as it was.
    const std::vector<Case> cases = {
        {"nothing fetched yet", false, std::nullopt, std::nullopt, 16, false, false, false, false},
        {"nothing fetched, consent given earlier", false, std::nullopt, std::nullopt, 16, true, false, false, true},
        {"no rules at all (null answer)", true, std::nullopt, std::nullopt, 16, false, false, false, false},
        {"PPAR and CCR missing or false", true, false, false, 16, false, false, false, true},
        {"PPAR missing, CCR true", true, false, true, 16, false, false, true, true},
        {"PPAR missing, CCR true, under consent age", true, false, true, 15, false, false, false, true},
        {"PPAR true, CCR missing or false", true, true, false, 16, false, true, false, false},
        {"PPAR true, CCR true", true, true, true, 16, false, true, true, false},
        {"PPAR true, CCR true, under consent age", true, true, true, 15, false, true, false, false},
        {"PPAR true, consent given", true, true, true, 16, true, true, true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        PreferencesManager::SetAge(c.age);
        PreferencesManager::SetConsentGiven(c.consentGiven);
        if (c.fetched) {
            FetchedBefore(std::nullopt, c.privacyRequired, c.cookiesRequired);
        } else {
            // These cases store no rules. Clearing the flag makes the launch start as if no fetch
            // had ever succeeded.
            PreferencesManager::SetGeolocationFetched(false);
            NewLaunch();
        }
        // This answer tells whether the country asks for consent, not whether the screen is still
        // due: in the last case it stays true although consent was given.
        EXPECT_EQ(PrivacyManager::ShowPrivacyConsent(), c.showPrivacy);
        EXPECT_EQ(PrivacyManager::ShowAdConsent(), c.showAd);
        EXPECT_EQ(PrivacyManager::EnableDataCollection(), c.collect);
    }
}

TEST_F(PrivacyRulesTest, PersonalisedAds) {
    struct Case {
        const char* what;
        std::optional<int> age;
        bool fetched;
        std::optional<int> ageOfConsent;
        std::optional<bool> cookiesRequired;
        std::optional<bool> choice;
        bool expected;
    };
    // The age comes first: a child, or a player under the consent age, gets false even with a
    // stored yes. After that the player's own choice decides, and the cookie rule counts only when
    // there is no choice: false allows the ads, true or unknown does not. So age 13 with a yes
    // passes under DP_AC 13 but fails when DP_AC is null, because the limit is then 16.
    const std::vector<Case> cases = {
        {"no age stored counts as a child", std::nullopt, true, std::nullopt, false, true, false},
        {"child, whatever the choice", 12, true, 13, false, true, false},
        {"own choice yes at the consent age", 13, true, 13, true, true, true},
        {"own choice no", 13, true, 13, false, false, false},
        {"under the default consent age of 16", 13, true, std::nullopt, false, true, false},
        {"no fetch yet, whatever is stored", 30, false, std::nullopt, false, true, false},
        {"no choice, country needs no consent", 16, true, std::nullopt, false, std::nullopt, true},
        {"no choice, country needs consent", 16, true, std::nullopt, true, std::nullopt, false},
        {"no choice, country rules unknown", 16, true, std::nullopt, std::nullopt, std::nullopt, false},
        {"choice yes where consent is needed", 16, true, std::nullopt, true, true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        PreferencesManager::SetAge(c.age);
        // A nullopt choice has to be written too, since it clears the choice of the case before.
        PreferencesManager::SetPersonalizedAds(c.choice);
        if (c.fetched) {
            FetchedBefore(c.ageOfConsent, false, c.cookiesRequired);
        } else {
            // The cookie rule is stored here without the fetched flag, to show that a stored value
            // has no effect until a fetch is marked as successful.
            PreferencesManager::SetCookieConsentRequired(c.cookiesRequired);
            PreferencesManager::SetGeolocationFetched(false);
            NewLaunch();
        }
        EXPECT_EQ(PrivacyManager::EnablePersonalizedAds(), c.expected);
    }
}

}  // namespace
