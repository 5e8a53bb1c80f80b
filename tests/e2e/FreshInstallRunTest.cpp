// A fresh installation as shipped (no geo service, no page addresses) in the
// real executable: the region comes from the time zone and the locale, the
// age gate and the consent screen follow the bundled table, both legal pages
// are read in-game, and a second launch asks nothing.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <nlohmann/json.hpp>

#include "engine/services/SqlitePreferenceStore.h"
#include "tests/support/Process.h"

namespace {

// Each test works in its own temporary folder. The profile lives in data, so two Play calls in one
// test act as two launches of one installation, while the script and the dumps lie beside it in
// dir and survive when a test empties data.
class FreshInstallRun : public ::testing::Test {
protected:
    void SetUp() override {
        dir = testsupport::MakeTempDir("laneloop-fresh");
        data = dir + "/data";
        std::filesystem::create_directories(data);
    }
    void TearDown() override { std::filesystem::remove_all(dir); }

    // No service or page address, whatever the machine's settings; this time zone and locale.
    testsupport::ProcessResult Play(const std::string& tz, const std::string& lang, const std::string& steps) {
        const std::string script = dir + "/steps.txt";
        // The unnamed stream is destroyed at the end of this statement, which flushes and closes
        // the file before the game starts to read it. A second Play overwrites the first one's
        // steps.
        std::ofstream(script, std::ios::binary) << steps;
        // LC_ALL and LC_MESSAGES rank above LANG in the POSIX locale lookup, and an empty value
        // counts as unset. Without these two entries a setting inherited from the machine would
        // win over lang.
        return testsupport::RunProgram(
            testsupport::GamePath(), {"--headless", "--size", "540x960", "--data-dir", data, "--script", script},
            {"TZ=" + tz, "LANG=" + lang, "LC_ALL=", "LC_MESSAGES=", "LANELOOP_GEO_BASE_URL=", "LANELOOP_TERMS_URL=",
             "LANELOOP_PRIVACY_POLICY_URL=", "LANELOOP_ANALYTICS_URL=", "LANELOOP_CRASH_REPORT_URL=",
             "LANELOOP_REMOTE_CONFIG_URL="},
            120);
    }
    std::optional<std::int64_t> Preference(const char* key) {
        // Call this after Play has returned, when the game no longer has the database open. A
        // store that cannot be opened reads as nullopt, which equals no number, so a comparison
        // with an expected value fails.
        auto store = engine::SqlitePreferenceStore::Open(data + "/preferences.db");
        return store ? store->GetInt(key) : std::nullopt;
    }
    // The texts on screen at a dump, by path.
    std::map<std::string, std::string> Texts(const std::string& dump) {
        std::ifstream in(dump);
        // On a missing or malformed dump parse throws, and the test fails here.
        const auto doc = nlohmann::json::parse(in);
        std::map<std::string, std::string> out;
        for (const auto& e : doc["elements"]) {
            // Elements without text are left out. A caller that indexes the result with an absent
            // path gets an empty string, which fails its comparison.
            if (e.contains("text")) out[e["path"].get<std::string>()] = e["text"].get<std::string>();
        }
        return out;
    }
    // Searches the raw JSON text, not parsed paths, so pathPart may include JSON punctuation such
    // as a closing quote. A dump that cannot be read gives false, just as an absent element does.
    bool OnScreen(const std::string& dump, const std::string& pathPart) {
        std::ifstream in(dump);
        std::stringstream text;
        text << in.rdbuf();
        return text.str().find(pathPart) != std::string::npos;
    }

    std::string dir;
    std::string data;
};

// The age of 30 lies above both ages of consent expected in this file, 13 and 16, and is read back
// later as the Age preference.
constexpr const char* kAge = "wait AgeGatePopup/ageSlider\n"
                             "slide AgeGatePopup/ageSlider 30\n"
                             "tap AgeGatePopup/continueButton\n";
// Starts with a tap and not a wait, so the script before it must already have waited for the
// consent popup. It ends in the menu.
constexpr const char* kAgree = "tap ConsentPopup/termsToggle\n"
                               "tap ConsentPopup/privacyToggle\n"
                               "tap ConsentPopup/continueButton\n"
                               "wait-scene MainMenu\n"
                               "wait settingsButton\n";

TEST_F(FreshInstallRun, GermanyAsksAgeAndConsentReadsBothPagesThenNeverAgain) {
    const std::string terms = dir + "/terms.json";
    const std::string policy = dir + "/policy.json";
    // The links are followed before kAgree, whose last tap leaves the popup. One page is closed
    // with its button and the other with Escape, and Escape must close the page alone: kAgree
    // still needs the consent popup beneath it.
    const auto first = Play("Europe/Berlin", "de_DE.UTF-8",
                            std::string(kAge) +
                                "wait ConsentPopup/complexContinueBlock\n"
                                "tap ConsentPopup/complexContinueBlock/termsToggle/termsLink\n"
                                "wait PagePopup/closeButton\n"
                                "wait-time 0.5\n"
                                "dump-ui " + terms + "\n"
                                "tap PagePopup/closeButton\n"
                                "wait-time 0.5\n"
                                "tap ConsentPopup/complexContinueBlock/privacyToggle/privacyLink\n"
                                "wait PagePopup/closeButton\n"
                                "wait-time 0.5\n"
                                "key end\n"
                                "wait-time 0.2\n"
                                "dump-ui " + policy + "\n"
                                "key escape\n"
                                "wait-time 0.5\n" +
                                kAgree);
    ASSERT_EQ(first.exitCode, 0) << first.output;
    EXPECT_EQ(Texts(terms)["Canvas/PagePopup/Window/Face/Title"], "Nutzungsbedingungen");
    EXPECT_EQ(Texts(policy)["Canvas/PagePopup/Window/Face/Title"], "Datenschutzerklärung");
    // The closing quote limits the match to a path that ends in Block0, so Block0/Text would not
    // count. The check relies on the dump leaving out what is scrolled out of view.
    EXPECT_FALSE(OnScreen(policy, "Content/Block0\"")) << "End scrolled to the page's end";
    EXPECT_EQ(first.output.find("Opening page"), std::string::npos) << "no browser without an address";
    // The German row of the table, stored as a service's answer would be, but not as fetched.
    EXPECT_EQ(Preference("Age"), 30);
    EXPECT_EQ(Preference("ConsentGiven"), 1);
    EXPECT_EQ(Preference("PrivacyAgeOfConsent"), 16);
    EXPECT_EQ(Preference("PrivacyConsentRequired"), 1);
    EXPECT_EQ(Preference("CookieConsentRequired"), 1);
    // A missing key passes as well as a stored 0, unlike the checks above, which need the key to
    // be there.
    EXPECT_FALSE(Preference("GeolocationFetched").value_or(0));

    const std::string menu = dir + "/menu.json";
    // Uses the same data folder, so the answers of the first run are in place. The script answers
    // no popup, and the half second gives one that opens over the menu time to reach the dump.
    const auto second = Play("Europe/Berlin", "de_DE.UTF-8",
                             "wait-scene MainMenu\n"
                             "wait settingsButton\n"
                             "wait-time 0.5\n"
                             "dump-ui " + menu + "\n");
    ASSERT_EQ(second.exitCode, 0) << second.output;
    EXPECT_FALSE(OnScreen(menu, "AgeGatePopup/Window")) << "asked the age again";
    EXPECT_FALSE(OnScreen(menu, "ConsentPopup/Window")) << "asked for consent again";
}

TEST_F(FreshInstallRun, TheRegionDecidesWhatIsAsked) {
    // One launch and its outcome: consent says whether the popup comes before the menu, the last
    // two fields are the values the game must store.
    struct Case {
        const char* what;
        const char* tz;
        const char* lang;
        bool consent;
        std::int64_t ageOfConsent;
        std::int64_t consentRequired;
    };
    // The first case sets the two sources against each other, and the time zone wins over the
    // locale's country. In the last, neither Etc/UTC nor C names a country, and the result equals
    // the German one: 16 and 1.
    const std::vector<Case> cases = {
        {"English language in a German time zone: the German rules", "Europe/Berlin", "en_US.UTF-8", true, 16, 1},
        {"the United States", "America/New_York", "en_US.UTF-8", false, 13, 0},
        {"no region at all: the strictest rules", "Etc/UTC", "C.UTF-8", true, 16, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Answers stored by the previous case would keep the age gate from showing, so each case
        // begins with an empty profile.
        std::filesystem::remove_all(data);
        std::filesystem::create_directories(data);
        const auto run = Play(c.tz, c.lang, std::string(kAge) + (c.consent ? std::string("wait ConsentPopup/complexContinueBlock\n") + kAgree
                                                                          : "wait-scene MainMenu\nwait settingsButton\n"));
        // A failure here ends the whole test, so the remaining cases do not run.
        ASSERT_EQ(run.exitCode, 0) << run.output;
        // Where no consent is asked the key may be missing, hence the default. The two values
        // below must be stored in all cases, even when the expected one is 0.
        EXPECT_EQ(Preference("ConsentGiven").value_or(0), c.consent ? 1 : 0);
        EXPECT_EQ(Preference("PrivacyAgeOfConsent"), c.ageOfConsent);
        EXPECT_EQ(Preference("PrivacyConsentRequired"), c.consentRequired);
    }
}

TEST_F(FreshInstallRun, TheMenuLinksShowTheGamesOwnPages) {
    const std::string shown = dir + "/shown.json";
    // This region asks for no consent, so kAge alone leads to the menu. Both pages use the path
    // PagePopup/closeButton, so the first must be gone before the last wait, or that wait could be
    // met by the old page.
    const auto run = Play("America/New_York", "en_US.UTF-8",
                          std::string(kAge) +
                              "wait-scene MainMenu\n"
                              "wait privacyPolicyButton\n"
                              "tap privacyPolicyButton\n"
                              "wait PagePopup/closeButton\n"
                              "wait-time 0.5\n"
                              "dump-ui " + shown + "\n"
                              "tap PagePopup/closeButton\n"
                              "wait-time 0.5\n"
                              "tap termsButton\n"
                              "wait PagePopup/closeButton\n");
    ASSERT_EQ(run.exitCode, 0) << run.output;
    EXPECT_EQ(Texts(shown)["Canvas/PagePopup/Window/Face/Title"], "Privacy Policy");
}

}  // namespace
