// The loader's privacy steps with the real popups, a real geo service and taps.
#include <gtest/gtest.h>

#include <chrono>

#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "game/privacy/AgeGatePopup.h"
#include "game/privacy/ConsentPopup.h"
#include "tests/privacy/PrivacySceneFixture.h"

namespace {

using game::PreferencesManager;

using LoaderPrivacySteps = privacytest::PrivacySceneTest;

// Runs the privacy flow as the loader awaits it, from the geo answer to the closed popup. Each
// test first sets how the service behaves, then builds the scene, starts the flow and steps frames
// while it waits. The scripted answer and the stored age come before StartFlow, because they
// decide which popups the flow opens. Results are read in three places: the popups in the scene,
// the values in PreferencesManager, and routineEnded, which the fixture sets once the awaited flow
// has returned.
constexpr const char* kAllRules = R"({"DP_AC":16,"DP_PPAR":true,"DP_CCR":true})";

TEST_F(LoaderPrivacySteps, AgeGateWaitsForAnAgeOffZero) {
    Answer(200, "null");
    BuildLoader();
    StartFlow();
    Settle();
    ASSERT_TRUE(Shown("AgeGatePopup"));
    EXPECT_TRUE(flow->CheckingAge());
    auto& slider = *Find("AgeGatePopup/ageSlider").GetComponent<engine::Slider>();
    auto& ageText = *Find("AgeGatePopup/ageText").GetComponent<engine::Text>();
    EXPECT_EQ(slider.MinValue(), 0.0f);
    EXPECT_EQ(slider.MaxValue(), 99.0f);
    EXPECT_EQ(ageText.GetText(), "0");
    EXPECT_FALSE(Enabled("AgeGatePopup/continueButton"));
    // Tapping the disabled button must do nothing: the gate stays open after 40 frames and no age
    // is stored.
    Tap("AgeGatePopup/continueButton");
    Step(40);
    EXPECT_TRUE(Shown("AgeGatePopup")) << "continue at 0";
    EXPECT_EQ(PreferencesManager::Age(), std::nullopt);

    // A tap on the slider picks the age under the finger; back to 0 disables again.
    const engine::Rect r = Find("AgeGatePopup/ageSlider").GetComponent<engine::RectTransform>()->ScreenRect();
    // Half of the range 0 to 99 is 49.5, which may land on 49 or 50, hence the tolerance of 1. The
    // 0 comes after a non-zero age so that the button is seen going from enabled back to disabled.
    for (const auto& [fraction, age] : std::vector<std::pair<float, int>>{{0.5f, 50}, {0.0f, 0}, {1.0f, 99}}) {
        const engine::Vec2 p{r.x + r.w * fraction, r.y + r.h * 0.5f};
        input->InjectMouseDown(0, p);
        Step();
        input->InjectMouseUp(0, p);
        Step();
        EXPECT_NEAR(slider.Value(), static_cast<float>(age), 1.0f);
        EXPECT_EQ(game::PrivacyScreens::MaxAge, 99);
        // Compares with the slider's real value instead of the table's age, so the check holds
        // wherever in the tolerance the tap landed.
        EXPECT_EQ(Enabled("AgeGatePopup/continueButton"), slider.Value() != 0.0f);
    }
    slider.SetValue(13);
    EXPECT_EQ(ageText.GetText(), "13");
    EXPECT_EQ(Find("AgeGatePopup").GetComponent<game::AgeGatePopup>()->SelectedAge(), 13);
    Tap("AgeGatePopup/continueButton");
    // The age is stored by the tap itself, before the frames that close the popup.
    EXPECT_EQ(PreferencesManager::Age(), 13);
    Step(40);
    EXPECT_FALSE(flow->CheckingAge());
    EXPECT_FALSE(Shown("AgeGatePopup"));
    RunUntilEnded(5);
    EXPECT_TRUE(routineEnded);
    EXPECT_FALSE(Shown("ConsentPopup")) << "the service had no rules";
}

TEST_F(LoaderPrivacySteps, StoredAgeSkipsTheGateEvenWhileTheFetchRuns) {
    // The late answer keeps the fetch running through the first five frames, so the missing gate
    // is checked before any rules have arrived.
    Answer(200, kAllRules, 0.3);
    PreferencesManager::SetAge(40);
    BuildLoader();
    StartFlow();
    Step(5);
    EXPECT_TRUE(game::Geolocation::IsLoading());
    EXPECT_FALSE(Shown("AgeGatePopup"));
    Settle();
    EXPECT_TRUE(Shown("ConsentPopup"));
    // One launch sends one request, although the flow both starts the fetch and waits for it.
    EXPECT_EQ(server->Requests().size(), 1u);
}

TEST_F(LoaderPrivacySteps, ComplexConsentNeedsTermsAndPrivacyAdsAreOptional) {
    Answer(200, kAllRules);
    PreferencesManager::SetAge(30);
    BuildLoader();
    StartFlow();
    Settle();
    ASSERT_TRUE(Shown("ConsentPopup"));
    EXPECT_TRUE(flow->WaitingForConsent());
    EXPECT_TRUE(Find("ConsentPopup/complexContinueBlock").ActiveInHierarchy());
    EXPECT_FALSE(Find("ConsentPopup/simpleContinueBlock").ActiveSelf());
    // Keep the reference while the popup is active. Find starts from active roots and throws when
    // there is none, so it could not reach the popup for the check after closing.
    engine::GameObject& consentRoot = Find("ConsentPopup");
    auto& consent = *consentRoot.GetComponent<game::ConsentPopup>();
    EXPECT_TRUE(consent.ShowPersonalizedAds());
    // The value false means the ads question is on the screen and not ticked; nullopt would mean
    // it was not asked.
    EXPECT_EQ(consent.PersonalizedAdsAccepted(), std::optional<bool>(false));

    struct TapStep {
        const char* tap;
        bool terms, privacy, ads, all, canContinue;
    };
    // Each row is the state after its tap, starting from the state the row before left, so the
    // order matters. Continue needs terms and privacy; ads do not count. The agree-to-all toggle
    // follows the other three: it turns on by itself when ads completes the set in row three, and
    // off when terms is cleared in row four. Tapped directly, it sets the three together: from
    // false, true, true to all on, and then to all off.
    const std::vector<TapStep> steps = {
        {"termsToggle", true, false, false, false, false},
        {"privacyToggle", true, true, false, false, true},
        {"adsToggle", true, true, true, true, true},
        {"termsToggle", false, true, true, false, false},
        {"agreeToAllToggle", true, true, true, true, true},
        {"agreeToAllToggle", false, false, false, false, false},
        {"privacyToggle", false, true, false, false, false},
        {"termsToggle", true, true, false, false, true},
    };
    for (const TapStep& s : steps) {
        SCOPED_TRACE(std::string("tap ") + s.tap);
        Tap(std::string("ConsentPopup/") + s.tap);
        EXPECT_EQ(On("ConsentPopup/termsToggle"), s.terms);
        EXPECT_EQ(On("ConsentPopup/privacyToggle"), s.privacy);
        EXPECT_EQ(On("ConsentPopup/adsToggle"), s.ads);
        EXPECT_EQ(On("ConsentPopup/agreeToAllToggle"), s.all);
        EXPECT_EQ(Enabled("ConsentPopup/continueButton"), s.canContinue);
        EXPECT_EQ(consent.PersonalizedAdsAccepted(), std::optional<bool>(s.ads));
    }
    // Toggling stores nothing; consent is written by the continue tap.
    EXPECT_FALSE(PreferencesManager::ConsentGiven());
    Tap("ConsentPopup/continueButton");
    EXPECT_TRUE(PreferencesManager::ConsentGiven());
    // The last row left terms and privacy on and ads off, so an explicit refusal is stored, not a
    // missing choice.
    EXPECT_EQ(PreferencesManager::PersonalizedAds(), std::optional<bool>(false));
    RunUntilEnded(5);
    EXPECT_TRUE(routineEnded);
    EXPECT_FALSE(consentRoot.ActiveSelf()) << "closed and put away";
    EXPECT_TRUE(Logged("Terms agreed"));

    // Never again on this device, and nothing to wait for: the steps take no frame.
    NewLaunch();
    // NewLaunch drops the state of this run but keeps the preferences. No Step follows StartFlow,
    // so routineEnded can be true only if the flow ran to its end inside that call without
    // suspending.
    StartFlow();
    EXPECT_TRUE(routineEnded);
    EXPECT_FALSE(Shown("ConsentPopup"));
    EXPECT_EQ(server->Requests().size(), 1u);
}

TEST_F(LoaderPrivacySteps, SimpleConsentRemovesAnOldAdsChoice) {
    Answer(200, R"({"DP_AC":13,"DP_PPAR":true,"DP_CCR":false})");
    PreferencesManager::SetAge(30);
    // DP_CCR is false, so this screen has no ads question. The old true must be gone after
    // continue, not carried along as if the player had just confirmed it.
    PreferencesManager::SetPersonalizedAds(true);  // from an earlier install, say
    BuildLoader();
    StartFlow();
    Settle();
    ASSERT_TRUE(Shown("ConsentPopup"));
    EXPECT_TRUE(Find("ConsentPopup/simpleContinueBlock").ActiveInHierarchy());
    EXPECT_FALSE(Find("ConsentPopup/complexContinueBlock").ActiveSelf());
    // Without toggles there is nothing to tick first, so continue is enabled from the start.
    EXPECT_TRUE(Enabled("ConsentPopup/continueButton"));
    EXPECT_EQ(Find("ConsentPopup").GetComponent<game::ConsentPopup>()->PersonalizedAdsAccepted(), std::nullopt);
    Tap("ConsentPopup/continueButton");
    RunUntilEnded(5);
    EXPECT_TRUE(routineEnded);
    EXPECT_TRUE(PreferencesManager::ConsentGiven());
    EXPECT_EQ(PreferencesManager::PersonalizedAds(), std::nullopt);
}

TEST_F(LoaderPrivacySteps, WhenTheConsentScreenIsShown) {
    struct Case {
        const char* what;
        int status;
        const char* body;
        int age;
        bool consentGiven;
        bool shown;
        bool complex;
    };
    // Two rules combine here. DP_PPAR alone brings up the simple screen; DP_CCR adds the ads
    // choice, but only from the consent age on. With DP_AC 16 and age 15, DP_CCR by itself
    // therefore shows no screen, while DP_PPAR together with DP_CCR shows the simple one. A failed
    // fetch or a stored consent shows none.
    const std::vector<Case> cases = {
        {"privacy consent only", 200, R"({"DP_PPAR":true})", 30, false, true, false},
        {"ads consent only", 200, R"({"DP_CCR":true})", 30, false, true, true},
        {"ads consent, but under the consent age", 200, R"({"DP_AC":16,"DP_CCR":true})", 15, false, false, false},
        {"privacy consent under the consent age: no ads choice", 200, kAllRules, 15, false, true, false},
        {"consent given before", 200, kAllRules, 30, true, false, false},
        {"no rules required", 200, R"({"DP_AC":16,"DP_PPAR":false,"DP_CCR":false})", 30, false, false, false},
        {"fetch failed", 503, "", 30, false, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // A new store for each case, so that neither the consent nor the country rules of the case
        // before can decide this one.
        PreferencesManager::SetStore(std::make_unique<engine::MemoryPreferenceStore>());
        PreferencesManager::SetAge(c.age);
        PreferencesManager::SetConsentGiven(c.consentGiven);
        NewLaunch();
        Answer(c.status, c.body);
        // Removes the previous scene, perhaps with its consent popup still open, before one with
        // the same object names is built.
        world.DestroyAll();
        BuildLoader();
        StartFlow();
        Settle();
        EXPECT_EQ(Shown("ConsentPopup"), c.shown);
        // A shown popup keeps the flow waiting for a tap that never comes here, so the end of the
        // routine is checked only for the cases without one.
        if (c.shown) {
            EXPECT_EQ(Find("ConsentPopup/complexContinueBlock").ActiveSelf(), c.complex);
        } else {
            RunUntilEnded(5);
            EXPECT_TRUE(routineEnded);
        }
    }
}

// The service accepts the request and never answers: the flow goes on after
// the 8 s timeout, in real time, and frames keep coming meanwhile.
TEST_F(LoaderPrivacySteps, SilentServiceTimesOutWithoutHoldingFrames) {
    Hang();
    PreferencesManager::SetAge(30);
    BuildLoader();
    const auto start = std::chrono::steady_clock::now();
    StartFlow();
    int frames = 0;
    double longest = 0.0;
    // The 30 s limit ends the loop if the flow never does; the assertion on routineEnded then
    // fails instead of the test hanging.
    while (!routineEnded && std::chrono::steady_clock::now() - start < std::chrono::seconds(30)) {
        const auto before = std::chrono::steady_clock::now();
        Step();
        // Times the Step call alone, without the sleep below. The figure is reported and not
        // asserted.
        longest = std::max(longest, std::chrono::duration<double>(std::chrono::steady_clock::now() - before).count());
        ++frames;
        std::this_thread::sleep_for(std::chrono::milliseconds(16));
    }
    const double waited = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    RecordProperty("waitSeconds", std::to_string(waited));
    RecordProperty("longestFrameMs", std::to_string(longest * 1000.0));
    RecordProperty("frames", frames);
    std::printf("silent service: continued after %.2f s, %d frames, longest frame %.3f ms\n", waited, frames,
                longest * 1000.0);
    ASSERT_TRUE(routineEnded);
    // A little under the 8 s timeout to allow for timing differences. With 16 ms sleeps, 8 s gives
    // at most about 500 frames, so the bound of 100 below leaves room for a slow machine.
    EXPECT_GE(waited, 7.9) << "gave up before the timeout";
    EXPECT_GT(frames, 100) << "frames stalled while waiting";
    EXPECT_EQ(game::Geolocation::GetStatus(), game::Geolocation::Status::Failed);
    EXPECT_FALSE(Shown("ConsentPopup"));
    // A failed fetch must not count as fetched, or missing rules would be taken for known ones.
    EXPECT_FALSE(PreferencesManager::GeolocationFetched());
}

TEST_F(LoaderPrivacySteps, LinksOpenTheConfiguredPages) {
    Answer(200, kAllRules);
    PreferencesManager::SetAge(30);
    BuildLoader();
    StartFlow();
    Settle();
    // The link is a child of the toggle, so the tap lands inside both; the link has to take it
    // without switching its parent.
    Tap("ConsentPopup/termsToggle/termsLink");
    EXPECT_FALSE(On("ConsentPopup/termsToggle")) << "the link is not the toggle";
    Tap("ConsentPopup/privacyToggle/privacyLink");
    EXPECT_EQ(opened, (std::vector<std::string>{"https://laneloop.test/terms", "https://laneloop.test/privacy"}));

    // Unset or refused addresses open nothing.
    game::DeploymentSettings none;
    // Replaces the settings after the scene was built, so the flow has to look the address up when
    // it navigates. The fixture's opener records whatever reaches it, so an empty list shows that
    // it was not called.
    game::Deployment::SetForTests(none);
    opened.clear();
    flow->NavigateToTerms();
    EXPECT_TRUE(opened.empty());
}

}  // namespace
