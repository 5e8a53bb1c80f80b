// The country-rules fetch against a real geo service on 127.0.0.1.
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "game/privacy/PrivacyManager.h"
#include "tests/privacy/GeoServerFixture.h"
#include "tests/support/ScopedEnv.h"

namespace {

using game::Geolocation;
using game::PreferencesManager;
using Status = game::Geolocation::Status;

using GeolocationTest = privacytest::GeoServerTest;

// The body null counts as an answer without rules, so the fetch ends as a success and leaves one
// finished request to inspect.
TEST_F(GeolocationTest, RequestOnTheWire) {
    Answer(200, "null");
    Geolocation::Initialize();
    FinishFetch();
    const auto requests = server->Requests();
    // This stops the test when no request arrived, because the lines below index the first one.
    ASSERT_EQ(requests.size(), 1u);
    EXPECT_EQ(requests[0].method, "GET");
    EXPECT_EQ(requests[0].path, "/geo/country");
    EXPECT_EQ(requests[0].query, "");
    EXPECT_EQ(requests[0].Header("content-type"), "application/json");
    EXPECT_EQ(requests[0].Header("x-source"), Token);
    EXPECT_EQ(requests[0].body, "");
    // The run has logged its loading and result lines by now. None of them may contain the token,
    // although it travels in a header.
    for (const auto& line : logLines) EXPECT_EQ(line.find(Token), std::string::npos) << "token logged: " << line;
}

// Each row plays one whole launch: choose the answer, start the fetch, wait for it to end, then
// compare the status, the stored rules and the log.
TEST_F(GeolocationTest, AnswersAndWhatIsStored) {
    struct Case {
        const char* what;
        int status;
        std::string body;
        Status result;
        std::optional<int> ageOfConsent;
        std::optional<bool> privacy;
        std::optional<bool> cookies;
        const char* log;  // the whole line, or the start of an error line (ending in ": ")
    };
    // In an object, a missing or null flag is stored as false while a missing age stays empty; the
    // body null leaves all three empty. 2147483648 is one more than a 32-bit int can hold, so it
    // fails instead of wrapping. The oversized row is well-formed JSON with 71680 bytes of
    // padding, so its size is what makes it fail.
    const std::vector<Case> cases = {
        {"all rules", 200, R"({"DP_AC":16,"DP_PPAR":true,"DP_CCR":true})", Status::Fetched, 16, true, true,
         "Geolocation: country data loaded: PAC 16, PCR True, CCR True"},
        {"missing members and extra ones", 200, R"({"DP_CCR":true,"DP_XX":[1,{"a":2}],"name":"x"})",
         Status::Fetched, std::nullopt, false, true, "Geolocation: country data loaded: PAC , PCR False, CCR True"},
        {"null members", 200, R"({"DP_AC":null,"DP_PPAR":null,"DP_CCR":false})", Status::Fetched, std::nullopt,
         false, false, "Geolocation: country data loaded: PAC , PCR False, CCR False"},
        {"age of consent kept as sent", 200, R"({"DP_AC":-3})", Status::Fetched, -3, false, false,
         "Geolocation: country data loaded: PAC -3, PCR False, CCR False"},
        {"no rules for the country", 200, "null", Status::Fetched, std::nullopt, std::nullopt, std::nullopt,
         "Geolocation: country data loaded: PAC , PCR , CCR "},
        {"not found", 404, R"({"DP_AC":16})", Status::Failed, std::nullopt, std::nullopt, std::nullopt,
         "Geolocation: country data failed: HTTP error 404"},
        {"server error", 500, "oops", Status::Failed, std::nullopt, std::nullopt, std::nullopt,
         "Geolocation: country data failed: HTTP error 500"},
        {"malformed body", 200, R"({"DP_AC":16,)", Status::Failed, std::nullopt, std::nullopt, std::nullopt,
         "Geolocation: country data failed: "},
        {"empty body", 200, "", Status::Failed, std::nullopt, std::nullopt, std::nullopt,
         "Geolocation: country data failed: "},
        {"not an object", 200, "[16,true,true]", Status::Failed, std::nullopt, std::nullopt, std::nullopt,
         "Geolocation: country data failed: "},
        {"age of consent as text", 200, R"({"DP_AC":"16"})", Status::Failed, std::nullopt, std::nullopt,
         std::nullopt, "Geolocation: country data failed: "},
        {"age of consent beyond 32 bits", 200, R"({"DP_AC":2147483648})", Status::Failed, std::nullopt,
         std::nullopt, std::nullopt, "Geolocation: country data failed: "},
        {"age of consent with a fraction", 200, R"({"DP_AC":15.5})", Status::Failed, std::nullopt, std::nullopt,
         std::nullopt, "Geolocation: country data failed: "},
        {"flag as text", 200, R"({"DP_PPAR":"true"})", Status::Failed, std::nullopt, std::nullopt, std::nullopt,
         "Geolocation: country data failed: "},
        {"oversized answer", 200, R"({"DP_AC":16,"pad":")" + std::string(70 * 1024, 'x') + R"("})",
         Status::Failed, std::nullopt, std::nullopt, std::nullopt, "Geolocation: country data failed: "},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // A new store for each row, since a success stored by an earlier row would make Initialize
        // answer from it and send nothing. NewLaunch then clears the status, which would otherwise
        // block a second attempt.
        PreferencesManager::SetStore(std::make_unique<engine::MemoryPreferenceStore>());
        NewLaunch();
        logLines.clear();
        Answer(c.status, c.body);

        Geolocation::Initialize();
        // No frame has run yet, so this shows that Initialize returns without waiting for the
        // server.
        EXPECT_EQ(Geolocation::GetStatus(), Status::Loading);
        FinishFetch();

        EXPECT_EQ(Geolocation::GetStatus(), c.result);
        // Only a success sets the stored flag. After a failure it stays false, which lets a later
        // launch ask again.
        EXPECT_EQ(PreferencesManager::GeolocationFetched(), c.result == Status::Fetched);
        EXPECT_EQ(PreferencesManager::PrivacyAgeOfConsent(), c.ageOfConsent);
        EXPECT_EQ(PreferencesManager::PrivacyConsentRequired(), c.privacy);
        EXPECT_EQ(PreferencesManager::CookieConsentRequired(), c.cookies);
        // Exactly two lines for each fetch, one at the start and one at the end. The assertion
        // also guards the indexing below.
        ASSERT_EQ(logLines.size(), 2u);
        EXPECT_EQ(logLines[0], "Geolocation: loading country data...");
        const std::string expected = c.log;
        // The ending picks the comparison. "PAC , PCR , CCR " ends in a space but not in a colon
        // and a space, so it is still compared in full.
        if (!expected.ends_with(": ")) {
            EXPECT_EQ(logLines[1], expected);
        } else {  // the parser's or the client's own words follow
            // Searching backwards from position 0 can match only there, so this is a "starts with"
            // check.
            EXPECT_EQ(logLines[1].rfind(c.log, 0), 0u) << logLines[1];
            EXPECT_GT(logLines[1].size(), std::string(c.log).size()) << "no reason given";
        }
    }
}

// The launch's state and the stored flag each stop a request: the first within a launch, the
// second across launches.
TEST_F(GeolocationTest, OneAttemptPerLaunchAndNoneAfterASuccess) {
    Answer(404, "");
    Geolocation::Initialize();
    // This call comes while the first fetch is loading and must not send a second request.
    Geolocation::Initialize();
    FinishFetch();
    Geolocation::Initialize();  // failed: no retry within the launch
    EXPECT_EQ(Geolocation::GetStatus(), Status::Failed);
    EXPECT_EQ(server->Requests().size(), 1u);

    // The next launch tries again, and succeeds.
    NewLaunch();
    // NewLaunch keeps the stored preferences, but the failure stored no success, so this launch
    // asks again.
    Answer(200, R"({"DP_AC":14,"DP_PPAR":true,"DP_CCR":false})");
    Geolocation::Initialize();
    FinishFetch();
    EXPECT_EQ(Geolocation::GetStatus(), Status::Fetched);
    // The server counts over the whole test: one failed request and one successful one.
    EXPECT_EQ(server->Requests().size(), 2u);

    // Later launches use the stored rules at once, without asking.
    for (int launch = 0; launch < 2; ++launch) {
        NewLaunch();
        // An answer that must never be used: if a launch asked after all, the age could become 99
        // instead of staying 14.
        Answer(200, R"({"DP_AC":99})");
        Geolocation::Initialize();
        // Already fetched without a single frame, because the rules come from the store.
        EXPECT_EQ(Geolocation::GetStatus(), Status::Fetched);
    }
    // A few frames, so that a request started by mistake has a chance to show up in the count.
    Step(3);
    EXPECT_EQ(server->Requests().size(), 2u);
    EXPECT_EQ(PreferencesManager::PrivacyAgeOfConsent(), 14);
}

// The hanging request keeps the status at loading for the whole test; TearDown cancels it.
TEST_F(GeolocationTest, WhileLoadingTheAnswersComeFromWhatIsStoredWithAWarning) {
    Hang();
    PreferencesManager::SetAge(20);
    PreferencesManager::SetPrivacyConsentRequired(true);  // left by an older build, say
    Geolocation::Initialize();
    ASSERT_TRUE(game::PrivacyManager::IsLoading());
    // Drops the line logged when the fetch began, so that the list below can be compared exactly.
    logLines.clear();
    // The stored privacy rule gives true, and with no cookie rule stored the ad consent gives
    // false. The age of 20 has no age of consent to be compared with, so that answer is empty. The
    // three calls together log two warnings.
    EXPECT_TRUE(game::PrivacyManager::ShowPrivacyConsent());
    EXPECT_FALSE(game::PrivacyManager::ShowAdConsent());
    EXPECT_EQ(game::PrivacyManager::IsUnderConsentAge(), std::nullopt);
    EXPECT_EQ(logLines, (std::vector<std::string>{"Privacy: Not ready (loading)", "Privacy: Not ready (loading)"}));
}

// Here the failure comes from the connection, not from an HTTP status. It must end the same way:
// failed, not marked as fetched, with a reason in the log.
TEST_F(GeolocationTest, NoServerListening) {
    UseGeoService("http://127.0.0.1:" + std::to_string(testsupport::LocalHttpServer::UnusedPort()));
    Geolocation::Initialize();
    FinishFetch();
    EXPECT_EQ(Geolocation::GetStatus(), Status::Failed);
    EXPECT_FALSE(PreferencesManager::GeolocationFetched());
    EXPECT_EQ(logLines.back().rfind("Geolocation: country data failed: ", 0), 0u);
}

// Without a service the bundled table answers for this computer's region:
// stored like an answer, nothing asked, and not marked as fetched.
TEST_F(GeolocationTest, WithoutAServiceTheBundledTableAnswersEveryLaunch) {
    // Zone and locale both name France. If they disagreed, no country would be chosen and the
    // default row would answer.
    const testsupport::ScopedEnv zone("TZ", "Europe/Paris");
    const testsupport::ScopedEnv locale("LC_ALL", "fr_FR.UTF-8");
    UseGeoService("");
    Geolocation::Initialize();
    // There is no FinishFetch before this, as the table's answer is ready when Initialize returns.
    EXPECT_EQ(Geolocation::GetStatus(), Status::Fetched);
    EXPECT_TRUE(server->Requests().empty());
    EXPECT_FALSE(PreferencesManager::GeolocationFetched());
    EXPECT_EQ(PreferencesManager::PrivacyAgeOfConsent(), 15);
    EXPECT_EQ(PreferencesManager::PrivacyConsentRequired(), true);
    EXPECT_EQ(PreferencesManager::CookieConsentRequired(), true);
    EXPECT_EQ(logLines.back(), "Geolocation: country data loaded: PAC 15, PCR True, CCR True");

    // The next launch works it out again (the player moved).
    const testsupport::ScopedEnv moved("TZ", "America/New_York");
    // The locale moves together with the zone: a New York zone with a French locale would give no
    // country.
    const testsupport::ScopedEnv english("LC_ALL", "en_US.UTF-8");
    NewLaunch();
    Geolocation::Initialize();
    EXPECT_EQ(Geolocation::GetStatus(), Status::Fetched);
    // The 13 replaces the stored 15, so rules taken from the table do not stop a later launch from
    // working them out again.
    EXPECT_EQ(PreferencesManager::PrivacyAgeOfConsent(), 13);
    EXPECT_EQ(PreferencesManager::PrivacyConsentRequired(), false);

    // A service configured later is still asked once.
    UseGeoService(server->BaseUrl(), Token);
    // The table's answers never set the fetched flag, so this launch still goes to the service,
    // and its 16 replaces the 13.
    Answer(200, R"({"DP_AC":16,"DP_PPAR":true,"DP_CCR":true})");
    NewLaunch();
    Geolocation::Initialize();
    FinishFetch();
    EXPECT_EQ(server->Requests().size(), 1u);
    EXPECT_TRUE(PreferencesManager::GeolocationFetched());
    EXPECT_EQ(PreferencesManager::PrivacyAgeOfConsent(), 16);
}

// If the slash were kept, joining the base address and the path would give "//geo/country".
TEST_F(GeolocationTest, TrailingSlashOfTheBaseAddressIsDropped) {
    UseGeoService(server->BaseUrl() + "/", Token);
    Answer(200, "null");
    Geolocation::Initialize();
    FinishFetch();
    ASSERT_EQ(server->Requests().size(), 1u);
    EXPECT_EQ(server->Requests()[0].path, "/geo/country");
}

}  // namespace
