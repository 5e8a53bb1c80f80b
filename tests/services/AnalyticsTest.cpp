/*
 * Checks what the analytics calls put into the service's queue, read back as JSON through
 * QueuedEvents. A record is either an event with params or a user property with a value, and the
 * tests compare names, order and contents. Start sets the privacy answers, brings the services up
 * and runs Analytics::Initialize, which can queue the initial events itself. Tests that look at
 * later calls therefore empty the queue with ResetData first. Coins, age and the sent flag are
 * shared state in DataManager and PreferencesManager.
 */
#include "game/services/Analytics.h"

#include <gtest/gtest.h>

#include "game/ui/MusicSwitch.h"
#include "game/ui/SoundsSwitch.h"
#include "game/manager/GameManager.h"
#include "game/persistence/PreferencesManager.h"
#include "game/progress/Car.h"
#include "game/progress/Track.h"
#include "tests/services/ServicesFixture.h"

namespace {

using game::Analytics;
using game::DataManager;
using game::PreferencesManager;
using nlohmann::json;

class AnalyticsTest : public testservices::ServicesTest {
protected:
    // Start-up as the game manager runs it, with the given privacy answers.
    void Start(bool allowed, std::optional<bool> underConsentAge = false) {
        // The answers must be stored before the services start, because the start-up being tested
        // is the one that finds them already given.
        AllowCollection(allowed, underConsentAge);
        StartServices();
        Analytics::Initialize();
    }
    static std::vector<std::string> Names(const std::vector<json>& events) {
        std::vector<std::string> out;
        // A record without an "event" key is taken to be a user property, so one list can show the
        // order of both kinds.
        for (const auto& e : events) out.push_back(e.contains("event") ? e["event"] : e["user_property"]);
        return out;
    }
};

TEST_F(AnalyticsTest, WithoutPermissionNothingIsKeptAndTheInitialEventsWait) {
    Start(false);
    EXPECT_TRUE(HasLine("Analytics disabled"));
    // These two calls are dropped, not postponed: after the permitted start below, the queue holds
    // the initial events and no level_end.
    Analytics::LevelFinished("ribbon", 12, 60, 95, 3);
    Analytics::UserCoins(10);
    EXPECT_TRUE(QueuedEvents().empty());
    EXPECT_FALSE(PreferencesManager::InitialAnalyticsSent()) << "sent on the first start that allows them";

    // A second start in the same installation, now with permission. The sent flag was left false
    // by the first, so the initial events go out here.
    ResetServices();
    Start(true);
    EXPECT_TRUE(HasLine("Analytics enabled"));
    EXPECT_EQ(Names(QueuedEvents()), (std::vector<std::string>{"user_coins", "user_personalized_ads"}))
        << "no age stored: no user_age";
    EXPECT_TRUE(PreferencesManager::InitialAnalyticsSent());
}

TEST_F(AnalyticsTest, InitialEventsOncePerInstallation) {
    struct Case {
        const char* what;
        std::optional<bool> personalised;
        std::optional<bool> underConsentAge;
        std::vector<std::string> names;
        std::string personalisedValue;
    };
    // The age is stored in every case but reported only when underConsentAge is known to be false;
    // true and unknown both leave it out. The ad choice is sent as text: "1" for yes, "0" for no
    // and "-1" when it was never made.
    const Case cases[] = {
        {"over the consent age", true, false, {"user_coins", "user_personalized_ads", "user_age"}, "1"},
        {"under the consent age", false, true, {"user_coins", "user_personalized_ads"}, "0"},
        {"consent age unknown, choice never made", std::nullopt, std::nullopt, {"user_coins", "user_personalized_ads"}, "-1"},
    };
    for (const auto& c : cases) {
        ResetServices();
        // Clears what the previous case left on disk and, with the flag below, makes this pass
        // look like a new installation.
        std::filesystem::remove_all(std::filesystem::path(dataDir) / "analytics");
        PreferencesManager::SetInitialAnalyticsSent(false);
        PreferencesManager::SetPersonalizedAds(c.personalised);
        PreferencesManager::SetAge(27);
        DataManager::SetCoins(340);
        Start(true, c.underConsentAge);
        const auto events = QueuedEvents();
        // Stops the test on a mismatch, since the checks below index into the list by position.
        // Coins come first as an event, then the two user properties.
        ASSERT_EQ(Names(events), c.names) << c.what;
        EXPECT_EQ(events[0]["params"]["value"], 340) << c.what;
        EXPECT_EQ(events[1]["value"], c.personalisedValue) << c.what;
        if (events.size() > 2) {
            EXPECT_EQ(events[2]["value"], "27") << c.what;
        }
        EXPECT_TRUE(PreferencesManager::InitialAnalyticsSent()) << c.what;

        // The flag is now set, so a repeated initialisation must leave the queue at the same
        // length.
        Analytics::Initialize();  // a later start
        EXPECT_EQ(QueuedEvents().size(), events.size()) << c.what << ": not sent again";
    }
}

TEST_F(AnalyticsTest, EachOperationSendsItsEventAndParameters) {
    Start(true, std::nullopt);
    PreferencesManager::SetInitialAnalyticsSent(true);
    auto* service = game::HostedServices::Analytics();
    // Removes what Start queued, so the cases begin without initial events.
    service->ResetData();
    // These two values are not passed by the callers below; they reappear as remaining_coins 250
    // and videos_watched_today 2, which shows that the calls look them up themselves.
    DataManager::SetCoins(250);
    DataManager::SetRewardedVideosWatchedToday(2);
    struct Case {
        std::function<void()> call;
        std::string name;
        // Calls without parameters expect json::object(), because a default json is null and would
        // not equal an empty object.
        json params;  // for user properties: the value
    };
    const std::vector<Case> cases = {
        {[] { Analytics::LevelFinished("ribbon", 12, 60, 95, 3); }, "level_end",
         {{"level_name", "ribbon"}, {"score", 12}, {"coins", 60}, {"time", 95}, {"cars", 3}}},
        {[] { Analytics::CoinsEarned(60); }, "earn_virtual_currency", {{"virtual_currency_name", "coins"}, {"value", 60}}},
        {[] { Analytics::RewardedVideoWatched("LosePopup"); }, "rewarded_video_ad",
         {{"videos_watched_today", 2}, {"remaining_coins", 250}, {"content", "LosePopup"}}},
        {[] { Analytics::ExtraCoinsOffered(); }, "extra_coins_offered", json::object()},
        {[] { Analytics::SettingMusic(false); }, "setting_music", {{"value", "False"}}},
        {[] { Analytics::SettingSounds(true); }, "setting_sounds", {{"value", "True"}}},
        {[] { Analytics::PurchasedTrack("fork"); }, "purchased_track", {{"item_id", "fork"}, {"remaining_coins", 250}}},
        {[] { Analytics::PurchasedCar("comet"); }, "purchased_car", {{"item_id", "comet"}, {"remaining_coins", 250}}},
        {[] { Analytics::CarFavourited("comet"); }, "car_favourited", {{"item_id", "comet"}}},
        {[] { Analytics::ButtonPressed("results_popup"); }, "button_pressed", {{"content", "results_popup"}}},
        {[] { Analytics::UserCoins(-120); }, "user_coins", {{"value", -120}}},
        {[] { Analytics::CloudSaveEnabled(); }, "cloud_save_enabled", json::object()},
        {[] { Analytics::CloudSaveConflict(); }, "cloud_save_conflict", json::object()},
        {[] { Analytics::ReviewAttempted(); }, "review_attempted", json::object()},
        {[] { Analytics::UserAge(31); }, "user_age", "31"},
    };
    for (const auto& c : cases) {
        // Emptied before each call, so exactly one record can be expected and belongs to this
        // case.
        service->ResetData();
        c.call();
        const auto events = QueuedEvents();
        ASSERT_EQ(events.size(), 1u) << c.name;
        // The record's own shape decides which fields are compared. UserAge(31) takes the second
        // branch, with its number turned into the text "31"; switches arrive as "True" or "False",
        // also text.
        if (events[0].contains("event")) {
            EXPECT_EQ(events[0]["event"], c.name);
            EXPECT_EQ(events[0]["params"], c.params) << c.name;
        } else {
            EXPECT_EQ(events[0]["user_property"], c.name);
            EXPECT_EQ(events[0]["value"], c.params) << c.name;
        }
    }
    service->ResetData();
    // Kept out of the table because one call queues two records: the event with "False" and the
    // user property with "0".
    Analytics::SettingPersonalisedAds(false);
    const auto events = QueuedEvents();
    ASSERT_EQ(Names(events), (std::vector<std::string>{"personalised_ads", "user_personalized_ads"}));
    EXPECT_EQ(events[0]["params"]["value"], "False");
    EXPECT_EQ(events[1]["value"], "0");
}

TEST_F(AnalyticsTest, ValuesAreReadWhenTheEventHappens) {
    Start(true);
    game::HostedServices::Analytics()->ResetData();
    DataManager::SetCoins(90);
    Analytics::PurchasedCar("comet");
    // Changed before the queue is read: the record must hold 90, the balance at the time of the
    // purchase, and not 5000.
    DataManager::SetCoins(5000);  // the main thread moves on at once
    const auto events = QueuedEvents();
    ASSERT_EQ(events.size(), 1u);
    EXPECT_EQ(events[0]["params"]["remaining_coins"], 90);
}

TEST_F(AnalyticsTest, DeleteDataEmptiesTheLogAndChangesTheId) {
    Start(true);
    Analytics::UserCoins(5);
    auto* service = game::HostedServices::Analytics();
    service->Flush();
    const std::string id = service->AnalyticsId();
    // Makes sure there was something to delete, otherwise the empty queue afterwards would prove
    // nothing.
    ASSERT_FALSE(service->QueuedLines().empty());
    Analytics::DeleteData();
    EXPECT_TRUE(QueuedEvents().empty());
    // The id must be replaced along with the log, and the new one must not be the installation id,
    // which would tie the records together again.
    EXPECT_NE(service->AnalyticsId(), id);
    EXPECT_NE(service->AnalyticsId(), DataManager::InstallationId().value_or(""));
}

TEST_F(AnalyticsTest, TheGamesCallSitesReport) {
    Start(true);
    PreferencesManager::SetInitialAnalyticsSent(true);
    game::HostedServices::Analytics()->ResetData();
    auto& manager = engine::GameObject::Create("GameManager").AddComponent<game::GameManager>();
    // Setting the balance directly reports nothing; the first expected event belongs to AddCoins.
    DataManager::SetCoins(500);
    manager.AddCoins(40);
    game::Track track;
    track.id = "fork";
    track.price = 300;
    track.PayAndUnlock();
    game::Car car;
    car.id = "comet";
    car.price = 100;
    car.PayAndUnlock();
    auto& switches = engine::GameObject::Create("Switches");
    switches.AddComponent<game::MusicSwitch>().SetMusicEnabled(false);
    switches.AddComponent<game::SoundsSwitch>().SetSoundsEnabled(true);
    const auto events = QueuedEvents();
    // Each purchase reports the coin change first and the item second. The balance runs 500 + 40 =
    // 540, then 540 - 300 = 240 after the track and 240 - 100 = 140 after the car, so
    // remaining_coins is read after paying.
    EXPECT_EQ(Names(events), (std::vector<std::string>{"user_coins", "user_coins", "purchased_track", "user_coins",
                                                       "purchased_car", "setting_music", "setting_sounds"}));
    ASSERT_EQ(events.size(), 7u);
    EXPECT_EQ(events[0]["params"]["value"], 40);
    EXPECT_EQ(events[1]["params"]["value"], -300);
    EXPECT_EQ(events[2]["params"]["remaining_coins"], 240);
    EXPECT_EQ(events[4]["params"]["remaining_coins"], 140);
    // The coin changes above may still be being saved, so the test waits before it ends.
    DataManager::WaitForSaves();
}

}  // namespace
