// A new installation in the real executable: the age gate, the country rules
// from a geo service on 127.0.0.1, the consent screen, the main menu; the
// answers are kept and a second launch asks nothing and makes no request.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>

#include "engine/services/SqlitePreferenceStore.h"
#include "tests/support/LocalHttpServer.h"
#include "tests/support/Process.h"

namespace {

using testsupport::LocalHttpServer;

// Both launches of a test share the data folder and the server, so what the first run stores and
// requests is still there when the second one is checked. The data folder lies inside the
// temporary one, next to the script file, so removing the outer folder clears everything.
class PrivacyRun : public ::testing::Test {
protected:
    void SetUp() override {
        dir = testsupport::MakeTempDir("laneloop-privacy");
        data = dir + "/data";
        std::filesystem::create_directories(data);
    }
    void TearDown() override { std::filesystem::remove_all(dir); }
    // Runs the executable once and waits for it to end. The script file is written through a
    // temporary stream that is closed at the end of its statement, so it is complete before the
    // launch; a second call replaces the steps of the first. The geo service's address and token
    // go in through the environment.
    testsupport::ProcessResult Play(const std::string& steps) {
        const std::string script = dir + "/steps.txt";
        std::ofstream(script, std::ios::binary) << steps;
        return testsupport::RunProgram(testsupport::GamePath(),
                                       {"--headless", "--size", "540x960", "--data-dir", data, "--script", script},
                                       {"LANELOOP_GEO_BASE_URL=" + server.BaseUrl(), "LANELOOP_GEO_TOKEN=E2e-tokn"}, 120);
    }
    // The analytics lines kept in the data folder (no AnalyticsUrl: the local log), as "name=value".
    std::vector<std::string> AnalyticsLines() {
        // A missing queue file gives an empty list, since the first getline fails. A malformed
        // line makes parse throw and fails the test. Property values are read as strings, so an
        // age kept as a JSON number would throw here too; event parameters are dumped as compact
        // JSON, as in user_coins={"value":100}.
        std::vector<std::string> out;
        std::ifstream in(data + "/analytics/queue.jsonl");
        for (std::string line; std::getline(in, line);) {
            const auto e = nlohmann::json::parse(line);
            if (e.contains("user_property")) {
                out.push_back(e["user_property"].get<std::string>() + "=" + e["value"].get<std::string>());
            } else {
                out.push_back(e["event"].get<std::string>() + "=" + e["params"].dump());
            }
        }
        return out;
    }
    // Reads the database after the game has exited. A store that does not open gives nullopt,
    // which equals no expected number, so the comparison in the test fails instead of passing by
    // accident.
    std::optional<std::int64_t> Preference(const char* key) {
        auto store = engine::SqlitePreferenceStore::Open(data + "/preferences.db");
        return store ? store->GetInt(key) : std::nullopt;
    }

    // Gives the same body for every request, whatever its path or headers; the test checks those
    // from the recorded requests. DP_AC is 16 here, the number expected later under
    // PrivacyAgeOfConsent.
    LocalHttpServer server{[](const LocalHttpServer::Request&) {
        LocalHttpServer::Reply reply;
        reply.body = R"({"DP_AC":16,"DP_PPAR":true,"DP_CCR":true})";
        return reply;
    }};
    std::string dir;
    std::string data;
};

TEST_F(PrivacyRun, FirstRunAsksAgeAndConsentThenNeverAgain) {
    // Both toggles are tapped before the continue button. The script never touches a choice about
    // personalised ads, which is why 0 is expected for PersonalizedAds below.
    const auto first = Play(
        "wait AgeGatePopup/ageSlider\n"
        "slide AgeGatePopup/ageSlider 30\n"
        "tap AgeGatePopup/continueButton\n"
        "wait ConsentPopup/complexContinueBlock\n"
        "tap ConsentPopup/termsToggle\n"
        "tap ConsentPopup/privacyToggle\n"
        "tap ConsentPopup/continueButton\n"
        "wait-scene MainMenu\n"
        "wait settingsButton\n");
    ASSERT_EQ(first.exitCode, 0) << first.output;
    // Fatal on a mismatch, because the next lines index the first request.
    ASSERT_EQ(server.Requests().size(), 1u);
    EXPECT_EQ(server.Requests()[0].path, "/geo/country");
    EXPECT_EQ(server.Requests()[0].Header("x-source"), "E2e-tokn");
    EXPECT_EQ(first.output.find("E2e-tokn"), std::string::npos) << "the token was printed";
    EXPECT_EQ(Preference("Age"), 30);
    EXPECT_EQ(Preference("ConsentGiven"), 1);
    EXPECT_EQ(Preference("PersonalizedAds"), 0);
    EXPECT_EQ(Preference("GeolocationFetched"), 1);
    EXPECT_EQ(Preference("PrivacyAgeOfConsent"), 16);
    // Consent given: the services start after the answers, and the initial facts are kept once.
    EXPECT_EQ(AnalyticsLines(), (std::vector<std::string>{R"(user_coins={"value":100})", "user_personalized_ads=0",
                                                          "user_age=30"}));

    // The second launch goes straight to the menu, and the settings show the stored choice.
    const auto second = Play(
        "wait-scene MainMenu\n"
        "wait settingsButton\n"
        "tap settingsButton\n"
        "wait SettingsPopup/personalisedAdsCheckbox\n"
        "tap SettingsPopup/personalisedAdsCheckbox\n"
        "tap SettingsPopup/closeButton\n"
        "wait-time 0.5\n"
        "dump-ui " + dir + "/ui.json\n");
    ASSERT_EQ(second.exitCode, 0) << second.output;
    // The server has counted since the first launch, so a total of one means that the second
    // launch made no request.
    EXPECT_EQ(server.Requests().size(), 1u) << "asked the service again";
    EXPECT_EQ(second.output.find("AgeGatePopup"), std::string::npos) << second.output;
    // One tap on the checkbox turns the stored 0 into 1, and the value is read back after the
    // process has ended, so it must have reached the disk.
    EXPECT_EQ(Preference("PersonalizedAds"), 1);
    // The whole log is compared, so order and repeats count: the three lines of the first launch
    // stay in front, and the second launch adds just the settings event and the new property
    // value.
    EXPECT_EQ(AnalyticsLines(), (std::vector<std::string>{R"(user_coins={"value":100})", "user_personalized_ads=0",
                                                          "user_age=30", R"(personalised_ads={"value":"True"})",
                                                          "user_personalized_ads=1"}))
        << "the initial facts are not sent again; the changed choice is";
}

}  // namespace
