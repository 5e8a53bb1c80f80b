// The house ads as a player meets them: what they promote, the card that can
// be closed after a few seconds, the spot that pays only when it ran to the end.
#include <gtest/gtest.h>

#include <string>

#include "engine/core/World.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "game/ads/AdmobInterstitial.h"
#include "game/ads/AdmobRewardedVideo.h"
#include "game/ads/HouseAdDestinations.h"
#include "game/ads/HouseAdInventory.h"
#include "game/ads/HouseAdPresenter.h"
#include "game/ads/HouseAdView.h"
#include "game/progress/PictureImage.h"
#include "engine/render/Screen.h"
#include "engine/ui/RectTransform.h"
#include "tests/ads/AdsFixture.h"

namespace {

using adstest::AdsTest;
using game::AdEventArgs;
using game::HouseAdInventory;
using game::HouseAdItem;

// Unlike tests that use the fixture's fake units, these drive the real ad units and the real
// presenter. A typical test requests a unit, settles the network's answer, shows the unit inside a
// frame, then looks for the ad among the world's root objects and reads from `log` which events
// arrived and in what order.
class HouseAds : public AdsTest {
protected:
    void SetUp() override {
        // The base goes first because it resets the saved data and the deployment settings the
        // rest relies on. If the catalogue then fails to load, the assertion ends the set-up and
        // the test body does not run.
        AdsTest::SetUp();
        const auto loaded = game::Catalogue::Load(LANELOOP_TEST_CONTENT_DIR);
        ASSERT_TRUE(loaded) << loaded.error;
        game::Catalogue::SetCurrent(loaded.catalogue);
        game::HouseAdPresenter::Install();
        platform::ads::HouseAds::Configure({0, 1.0, 0.0, 1});
    }
    void TearDown() override {
        game::Catalogue::SetCurrent(nullptr);
        AdsTest::TearDown();
    }
    // Each listener appends its word and a space, so one string comparison checks order, repeats
    // and absence together: "opened closed " also proves that no reward came. The listeners write
    // into the fixture, which outlives the units local to a test.
    template <typename Unit>
    void Listen(Unit& unit) {
        unit.OnAdOpened().Add([this](const void*, const AdEventArgs&) { log += "opened "; });
        unit.OnAdClosed().Add([this](const void*, const AdEventArgs&) { log += "closed "; });
        // Decided at compile time, so the call to OnAdRewarded is never instantiated for an
        // interstitial.
        if constexpr (std::is_same_v<Unit, game::AdmobRewardedVideo>) {
            unit.OnAdRewarded().Add([this](const void*, const AdEventArgs&) { log += "rewarded "; });
        }
    }
    // Listens before requesting, so no event can slip by. A failed assertion here leaves only this
    // helper, not the calling test.
    template <typename Unit>
    void ShowLoaded(Unit& unit) {
        Listen(unit);
        unit.Request();
        SettleAds();
        ASSERT_TRUE(unit.IsReady());
        InFrame([&unit] { unit.Show(); });
    }
    [[nodiscard]] static engine::GameObject* Ad() {
        for (engine::GameObject* root : engine::World::Current()->RootObjects()) {
            // An ad already destroyed but still listed among the roots counts as gone.
            if (!root->IsDestroyed() && root->Name() == game::HouseAdPresenter::RootName) return root;
        }
        return nullptr;
    }
    // Null means either no ad or no such child, so a test that expects a missing button first
    // checks that the ad itself is there.
    [[nodiscard]] static engine::GameObject* Part(const char* name) {
        engine::GameObject* ad = Ad();
        return ad != nullptr ? ad->FindChild(name) : nullptr;
    }
    void Seconds(float s) {
        // The cast rounds down and the extra step makes up for it, so at least `s` seconds pass:
        // with a step of 0.1, 0.25 s would give 2 + 1 = 3 steps.
        Step(static_cast<int>(s / kDt) + 1);
        SettleAds();
    }
    std::string log;
};

TEST_F(HouseAds, TheyPromoteWhatThePlayerHasNotUnlockedNorCanAffordYet) {
    game::DataManager::AddTrack("pretzel");
    game::DataManager::AddCar("mule");
    const game::Catalogue& catalogue = game::Catalogue::Current();
    const auto locked = HouseAdInventory::Locked(catalogue, 900);
    for (const HouseAdItem& item : locked) {
        EXPECT_GT(item.price, 0) << item.id;
        EXPECT_NE(item.id, "pretzel");
        EXPECT_NE(item.id, "mule");
        EXPECT_NE(item.picture, nullptr) << item.id;
        EXPECT_TRUE(item.track || item.car) << item.id << ": painted afresh at the ad's size";
        // The limit is inclusive: with 900 coins an item priced 900 is affordable, one priced 901
        // is not.
        EXPECT_EQ(item.affordable, item.price <= 900) << item.id;
    }
    // Twelve items stay locked once one track and one car are owned.
    EXPECT_EQ(locked.size(), 6u + 6u);
    // Repeated so that a pick which varies from call to call has to hold each time.
    for (int i = 0; i < 20; ++i) {
        EXPECT_GT(HouseAdInventory::Pick(catalogue, 900)->price, 900);
        const auto track = HouseAdInventory::PickTrack(catalogue, 900);
        EXPECT_EQ(track->kind, HouseAdItem::Kind::Track);
        EXPECT_GT(track->price, 900);
    }
    // Everything left within reach: one of them, said to be affordable.
    const auto item = HouseAdInventory::Pick(catalogue, 1'000'000);
    ASSERT_TRUE(item);
    EXPECT_TRUE(item->locked);
    EXPECT_TRUE(item->affordable);
}

TEST_F(HouseAds, WithEverythingUnlockedTheDearestItemIsShownForTheLook) {
    for (const auto& t : game::Catalogue::Current().standardTracks) game::DataManager::AddTrack(t.id);
    for (const auto& c : game::Catalogue::Current().cars) game::DataManager::AddCar(c.id);
    // With nothing left to unlock, Pick still returns an item rather than an empty result, even
    // for a player without coins.
    const auto item = HouseAdInventory::Pick(game::Catalogue::Current(), 0);
    ASSERT_TRUE(item);
    EXPECT_FALSE(item->locked);
    EXPECT_EQ(item->id, "tangle");
}

TEST_F(HouseAds, ShowMeClosesTheAdAndLeadsToTheItem) {
    struct Destinations : game::IHouseAdDestinations {
        void Open(const HouseAdItem& item) override { opened.push_back(item.id); }
        std::vector<std::string> opened;
    } destinations;
    ASSERT_TRUE(game::HouseAdDestinations::Claim(destinations));
    const std::vector<std::string>& opened = destinations.opened;
    game::AdmobInterstitial unit("level", false);
    ShowLoaded(unit);
    ASSERT_NE(Part("showMeButton"), nullptr) << "offered at once, before the close";
    Tap(*Part("showMeButton"));
    SettleAds();
    // The claim ends before `destinations` leaves scope, and ahead of the assertion below, which
    // could leave the test early.
    game::HouseAdDestinations::Release(destinations);
    EXPECT_EQ(Ad(), nullptr);
    EXPECT_EQ(log, "opened closed ");
    ASSERT_EQ(opened.size(), 1u);
    bool named = false;
    for (const HouseAdItem& item : HouseAdInventory::Locked(game::Catalogue::Current(), game::DataManager::Coins())) {
        // Stays false if the opened item is not in the locked list at all, as well as when it is
        // affordable.
        if (item.id == opened.front()) named = !item.affordable;
    }
    EXPECT_TRUE(named) << opened.front() << ": the item the card promoted, still out of reach";
}

TEST_F(HouseAds, TheSpotsPictureIsPaintedAtTheSizeItIsShown) {
    // Fixes the screen size so the layout does not depend on the machine; the override is global,
    // hence the reset at the end.
    engine::Screen::SetSizeOverride(engine::Vec2{1080.0f, 1920.0f});
    engine::GameObject& spot = game::HouseAdPresenter::BuildSpot(
        *HouseAdInventory::PickTrack(game::Catalogue::Current(), 0), nullptr);
    const auto* image = spot.FindChild("Picture")->GetComponent<game::PictureImage>();
    const auto* rect = image->gameObject().GetComponent<engine::RectTransform>();
    // The picture is measured in whole pixels, so the fraction of the laid-out size is dropped:
    // 640.7 would expect 640.
    EXPECT_EQ(image->GetPicture()->Width(), static_cast<int>(rect->SizeDelta().x));
    EXPECT_EQ(image->GetPicture()->Height(), static_cast<int>(rect->SizeDelta().y));
    // Built directly rather than shown through a unit, so the test removes it itself.
    engine::GameObject::Destroy(spot);
    engine::Screen::Reset();
}

TEST_F(HouseAds, TheCardClosesOnlyAfterItsDelay) {
    game::AdmobInterstitial unit("level", false);
    ShowLoaded(unit);
    ASSERT_NE(Ad(), nullptr);
    ASSERT_NE(Part("closeButton"), nullptr);
    SettleAds();
    EXPECT_EQ(log, "opened ");
    // The button is already there during the delay, but a tap on it must neither remove the ad nor
    // report it closed.
    Tap(*Part("closeButton"));
    SettleAds();
    EXPECT_NE(Ad(), nullptr) << "not closable yet";
    Seconds(game::HouseAdCard::CloseDelay);
    Tap(*Part("closeButton"));
    SettleAds();
    EXPECT_EQ(Ad(), nullptr);
    EXPECT_EQ(log, "opened closed ");
    EXPECT_TRUE(unit.IsDone());
}

TEST_F(HouseAds, TheSpotPaysOnlyWhenItRanToTheEnd) {
    struct Case {
        const char* name;
        float watched;
        const char* button;
        std::string events;
    };
    // Skipping after 5 seconds closes without a reward; waiting 0.2 seconds past the full length
    // earns one, reported before the close.
    for (const Case& c : {Case{"skipped", 5.0f, "skipButton", "opened closed "},
                          Case{"watched", game::HouseAdSpot::SpotSeconds + 0.2f, "closeButton", "opened rewarded closed "}}) {
        // The log belongs to the fixture and would otherwise carry the first case's events into
        // the second.
        log.clear();
        game::AdmobRewardedVideo unit("video", false);
        ShowLoaded(unit);
        ASSERT_NE(Ad(), nullptr) << c.name;
        EXPECT_EQ(Part("closeButton"), nullptr) << "no close before the countdown ran out";
        EXPECT_TRUE(Part("countdown")->ActiveSelf());
        Seconds(c.watched);
        ASSERT_NE(Part(c.button), nullptr) << c.name;
        Tap(*Part(c.button));
        SettleAds();
        EXPECT_EQ(log, c.events) << c.name;
        EXPECT_EQ(Ad(), nullptr) << c.name;
    }
}

// A scene change under an open ad still releases whoever waits for its close.
TEST_F(HouseAds, AnAdRemovedUnderThePlayerIsReportedClosed) {
    game::AdmobRewardedVideo unit("video", false);
    ShowLoaded(unit);
    ASSERT_NE(Ad(), nullptr);
    engine::GameObject* ad = Ad();
    // Destroys the ad without touching its buttons. The unit must still report the close, once and
    // with no reward.
    InFrame([ad] { engine::GameObject::Destroy(*ad); });
    SettleAds();
    EXPECT_EQ(log, "opened closed ");
}

}  // namespace
