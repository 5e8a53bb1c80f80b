// The placeholder units: seven in ten available, the plain "AdPlaceholder"
// panel, and the events its buttons raise.
#include <gtest/gtest.h>

#include <random>
#include <string>

#include "engine/ui/Text.h"
#include "game/ads/AdPlaceholder.h"
#include "game/ads/DummyInterstitial.h"
#include "game/ads/DummyRewardedVideo.h"
#include "tests/ads/AdsFixture.h"

namespace {

using adstest::AdsTest;
using game::AdEventArgs;

// A placeholder decides on Request by a draw, which the tests replace to pick the outcome: here 0
// means no ad, while 3, 5 and 9 give one. A shown ad is a panel on the canvas, and its buttons
// raise the unit's events, which land in log.
class PlaceholderAds : public AdsTest {
protected:
    void TearDown() override {
        // Some of the draws set here capture a test's locals by reference. Those are gone by now,
        // so the static hook must not stay in place for the next test.
        game::PlaceholderUnit::SetDrawForTests(nullptr);
        AdsTest::TearDown();
    }
    [[nodiscard]] engine::GameObject* Panel() const { return canvasObject->FindChild(game::AdPlaceholder::Name); }
    // The panel's button with this text.
    [[nodiscard]] engine::GameObject* Button(const std::string& text) const {
        engine::GameObject* panel = Panel();
        if (panel == nullptr) return nullptr;
        for (auto* t : panel->GetComponentsInChildren<engine::Text>()) {
            // Another text on the panel could read the same. The object's name singles out a
            // button's label, and the label's parent is the button to tap.
            if (t->GetText() == text && t->gameObject().Name() == "ButtonText") {
                return &t->transform().Parent()->gameObject();
            }
        }
        return nullptr;
    }
    template <typename Unit>
    void Listen(Unit& unit) {
        unit.OnAdOpened().Add([this](const void*, const AdEventArgs&) { log += "opened "; });
        unit.OnAdClosed().Add([this](const void*, const AdEventArgs&) { log += "closed "; });
        if constexpr (std::is_same_v<Unit, game::DummyRewardedVideo>) {
            unit.OnAdRewarded().Add([this](const void*, const AdEventArgs&) { log += "rewarded "; });
        }
    }
    void Drain() {
        // The frame comes first, so that work it hands to the main thread is run by the Drain that
        // follows.
        Step();
        game::MainThread::Drain();
    }
    std::string log;
};

TEST_F(PlaceholderAds, AboutThreeRequestsInTenFindNoAd) {
    // A fixed seed gives the same draws on each run. 3000 misses are expected and 200 either way
    // allowed, over four times the standard deviation of about 46, which also leaves room for
    // standard libraries that map the generator's numbers differently.
    std::mt19937 seeded(2024);
    game::PlaceholderUnit::SetDrawForTests([&seeded] { return std::uniform_int_distribution<int>(0, 9)(seeded); });
    int none = 0;
    constexpr int kRequests = 10000;
    for (int i = 0; i < kRequests; ++i) {
        game::DummyInterstitial unit;
        unit.Request();
        ASSERT_FALSE(unit.IsLoading());
        // A request is settled at once: there is no loading state, and exactly one of ready and
        // done holds.
        ASSERT_NE(unit.IsReady(), unit.IsDone());
        none += unit.IsDone() ? 1 : 0;
    }
    EXPECT_NEAR(none, kRequests * 0.3, kRequests * 0.02);
}

TEST_F(PlaceholderAds, AReadyUnitKeepsItsAdAndADoneOneDrawsAgain) {
    int draws = 0;
    // Draws 0 first and 9 from then on: the first request ends done, the second draws again and is
    // ready, the third keeps that ad without a draw.
    game::PlaceholderUnit::SetDrawForTests([&draws] { return draws++ == 0 ? 0 : 9; });
    game::DummyRewardedVideo unit;
    unit.Request();
    EXPECT_TRUE(unit.IsDone());
    unit.Request();
    EXPECT_TRUE(unit.IsReady());
    unit.Request();
    EXPECT_EQ(draws, 2) << "ready: no new draw";
}

TEST_F(PlaceholderAds, TheRewardedPanelsButtonsRaiseRewardThenCloseOrOnlyClose) {
    struct Case {
        const char* button;
        std::string events;
    };
    game::PlaceholderUnit::SetDrawForTests([] { return 5; });
    // The reward is raised before the close, so a caller that ends its wait on closed already
    // knows whether it was paid.
    for (const Case& c : {Case{"Reward", "opened rewarded closed "}, Case{"Close", "opened closed "}}) {
        log.clear();
        game::DummyRewardedVideo unit;
        Listen(unit);
        unit.Request();
        unit.Show();
        Drain();
        ASSERT_NE(Panel(), nullptr);
        ASSERT_NE(Button("Reward"), nullptr);
        ASSERT_NE(Button("Close"), nullptr);
        Tap(*Button(c.button));
        Drain();
        EXPECT_EQ(log, c.events) << c.button;
        EXPECT_EQ(Panel(), nullptr) << c.button << ": the panel is gone";
        EXPECT_TRUE(unit.IsDone());
    }
}

TEST_F(PlaceholderAds, TheInterstitialPanelHasOneCloseButton) {
    game::PlaceholderUnit::SetDrawForTests([] { return 3; });
    game::DummyInterstitial unit;
    Listen(unit);
    unit.Show();
    Drain();
    EXPECT_EQ(Panel(), nullptr) << "not ready: nothing";
    unit.Request();
    unit.Show();
    // A second Show while the first is still under way adds neither a panel nor another opened
    // event, as the log at the end confirms.
    unit.Show();
    Drain();
    ASSERT_NE(Panel(), nullptr);
    EXPECT_EQ(canvasObject->GetComponentsInChildren<engine::Text>().size(), 1u) << "shown twice: one panel, one button";
    EXPECT_EQ(Button("Reward"), nullptr);
    auto* rect = Panel()->GetComponent<engine::RectTransform>();
    EXPECT_EQ(rect->SizeDelta(), (engine::Vec2{900.0f, 1800.0f}));
    Tap(*Button("Close"));
    Drain();
    EXPECT_EQ(log, "opened closed ");
}

TEST_F(PlaceholderAds, APanelRemovedWithoutAPressIsToldAsACloseAndTheUnitCanShowAgain) {
    game::PlaceholderUnit::SetDrawForTests([] { return 5; });
    game::DummyRewardedVideo unit;
    Listen(unit);
    unit.Request();
    unit.Show();
    Drain();
    ASSERT_NE(Panel(), nullptr);
    engine::GameObject* panel = Panel();
    // The panel vanishes without a button press. The unit must still raise closed, or its caller
    // would go on waiting.
    InFrame([panel] { engine::GameObject::Destroy(*panel); });
    Drain();
    EXPECT_EQ(log, "opened closed ");
    // The same unit can be requested and shown again: the removed panel leaves no showing state
    // behind that would block it.
    unit.Request();
    unit.Show();
    Drain();
    EXPECT_NE(Panel(), nullptr);
}

TEST_F(PlaceholderAds, LoadEventsOfAPlaceholderDoNotExist) {
    game::DummyInterstitial unit;
    int calls = 0;
    // Add returns 0 and keeps nothing, so the listener is not called. Code that uses a placeholder
    // has to ask IsReady after Request instead of waiting for a loaded event.
    EXPECT_EQ(unit.OnAdLoaded().Add([&calls](const void*, const AdEventArgs&) { ++calls; }), 0u);
    EXPECT_FALSE(unit.OnAdLoaded().HasListeners());
    EXPECT_FALSE(unit.OnAdFailedToLoad().HasListeners());
    unit.Request();
    Drain();
    EXPECT_EQ(calls, 0);
}

// The deployment picks the placeholders for the network entry.
TEST_F(PlaceholderAds, ThePlaceholderSettingMakesPlaceholderUnits) {
    // The changed settings are handed over before the manager is made, so they are in force when
    // Initialize chooses the unit types.
    settings.AdsSdk = "placeholder";
    game::Deployment::SetForTests(settings);
    Tune(nlohmann::json::object());
    game::AdsManager& ads = MakeManager();
    ads.Initialize();
    EXPECT_NE(dynamic_cast<game::DummyInterstitial*>(ads.LevelAd()), nullptr);
    EXPECT_NE(dynamic_cast<game::DummyRewardedVideo*>(ads.RewardedVideo()), nullptr);
    // No request reached the platform's house ads either; the placeholders do without them.
    EXPECT_TRUE(platform::ads::HouseAds::SeenRequests().empty());
}

}  // namespace
