// The network-backed units against the house ad network, whose answers and
// events come from its own thread: the status machine under latency, no fill
// and failure; what each request carried; the events' order and thread;
// stale events and double shows.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "game/ads/AdmobInterstitial.h"
#include "game/ads/AdmobRewardedVideo.h"
#include "game/privacy/Geolocation.h"
#include "tests/ads/AdsFixture.h"

namespace {

using adstest::AdsTest;
using game::AdEventArgs;
using game::SdkAdUnit;
using platform::ads::AdError;
using platform::ads::AdFormat;
using platform::ads::ChildDirected;
using platform::ads::HouseAds;
using Status = SdkAdUnit::Status;

// Keeps every showing; the test plays the player.
class Stage : public platform::ads::AdPresenter {
public:
    // Shows nothing: the session is kept so that the test can call Opened, EarnedReward and
    // Dismissed on it when it chooses. The number of sessions is the number of showings.
    void Present(AdFormat, const std::string&, std::shared_ptr<platform::ads::AdSession> session) override {
        sessions.push_back(std::move(session));
    }
    std::vector<std::shared_ptr<platform::ads::AdSession>> sessions;
};

// Runs real ad units against the house network, with a Stage as presenter and a log of the events
// that reach subscribers.
class AdUnitsThreads : public AdsTest {
protected:
    // Each test starts with a network that has no delay, a fill rate of 1 and a failure rate of 0;
    // tests that need other answers call Network again before they request.
    void SetUp() override {
        AdsTest::SetUp();
        HouseAds::SetPresenter(stage);
        Network(0, 1.0, 0.0);
    }
    static void Network(int latencyMs, double fill, double failure) {
        HouseAds::Configure({latencyMs, fill, failure, 42});
    }
    // Writes every event of a unit into `log`, with the thread it ran on.
    template <typename Unit>
    void Listen(Unit& unit) {
        // Makes one handler per event. Each word ends in a space, so the log reads as a sequence
        // such as "loaded opened closed ". The handlers write to the fixture, so it must outlive
        // the unit's events.
        const auto note = [this](const char* what) {
            return [this, what](const void*, const AdEventArgs& args) {
                log += what;
                // Events without an error leave the code alone, so -1 means that no error was
                // reported since it was last set.
                if (args.error) errorCode = args.error->code;
                if (std::this_thread::get_id() != mainThread) offMainThread = true;
            };
        };
        unit.OnAdLoaded().Add(note("loaded "));
        unit.OnAdFailedToLoad().Add(note("failedToLoad "));
        unit.OnAdOpened().Add(note("opened "));
        unit.OnAdClosed().Add(note("closed "));
        // Interstitials have no reward event; the compile-time test drops this line for them, so
        // one template serves both kinds of unit.
        if constexpr (std::is_same_v<Unit, game::AdmobRewardedVideo>) unit.OnAdRewarded().Add(note("rewarded "));
    }

    std::shared_ptr<Stage> stage = std::make_shared<Stage>();
    std::string log;
    int errorCode = -1;
    bool offMainThread = false;
    // Taken while the fixture is being built, on the thread that runs the test and drains the
    // main-thread queue.
    std::thread::id mainThread = std::this_thread::get_id();
};

TEST_F(AdUnitsThreads, TheStatusFollowsTheNetworksAnswer) {
    struct Case {
        const char* name;
        double fill, failure;
        Status status;
        std::string events;
        int errorCode;
    };
    // The failure case also has a fill rate of 1, so it shows that a network failure takes
    // precedence over an available ad.
    for (const Case& c : {Case{"filled", 1.0, 0.0, Status::Ready, "loaded ", -1},
                         Case{"no fill", 0.0, 0.0, Status::Failed, "failedToLoad ", AdError::NoFill},
                         Case{"failure", 1.0, 1.0, Status::Failed, "failedToLoad ", AdError::NetworkError}}) {
        // The 30 ms leave time to check the loading state below before the answer arrives.
        Network(30, c.fill, c.failure);
        log.clear();
        errorCode = -1;
        game::AdmobInterstitial unit("level", true);
        Listen(unit);
        unit.Request();
        EXPECT_TRUE(unit.IsLoading()) << c.name;
        EXPECT_FALSE(unit.IsDone()) << c.name;
        SettleAds();
        EXPECT_EQ(unit.Unit().GetStatus(), c.status) << c.name;
        EXPECT_EQ(unit.IsReady(), c.status == Status::Ready) << c.name;
        // A loaded ad is not done, since it can still be shown; a failed one is.
        EXPECT_EQ(unit.IsDone(), c.status == Status::Failed) << c.name;
        EXPECT_EQ(log, c.events) << c.name;
        EXPECT_EQ(errorCode, c.errorCode) << c.name;
    }
    // The flag is not reset between the cases, so this covers all three.
    EXPECT_FALSE(offMainThread) << "subscribers run on the main thread";
}

TEST_F(AdUnitsThreads, ARequestWhileLoadingOrReadyMakesNoNewObjectAndAfterAFailureStartsOver) {
    // The delay makes the second Request below fall while the first is still loading.
    Network(50, 1.0, 0.0);
    game::AdmobRewardedVideo unit("video", false);
    unit.Request();
    unit.Request();
    EXPECT_EQ(unit.Unit().Objects(), 1u) << "loading";
    SettleAds();
    ASSERT_TRUE(unit.IsReady());
    unit.Request();
    EXPECT_EQ(unit.Unit().Objects(), 1u) << "ready";
    // The object count is the unit's own view; this one checks that the network, too, was asked
    // only once.
    EXPECT_EQ(HouseAds::SeenRequests().size(), 1u);

    Network(0, 0.0, 0.0);
    game::AdmobInterstitial level("level", false);
    level.Request();
    SettleAds();
    ASSERT_EQ(level.Unit().GetStatus(), Status::Failed);
    level.Request();
    EXPECT_EQ(level.Unit().Objects(), 2u) << "failed: a new object";
    HouseAds::WaitIdle();
    // One request from the video and two from the level unit. Only the network's record matters
    // here, so the main-thread queue need not be drained.
    EXPECT_EQ(HouseAds::SeenRequests().size(), 3u);
}

// As the network saw them: the tag set before any request, "npa" on every one,
// from the player's stored age and choices.
TEST_F(AdUnitsThreads, EveryRequestCarriesTheChildDirectedTagAndNpa) {
    struct Case {
        std::optional<int> age;
        std::optional<bool> personalised;
        ChildDirected tag;
        const char* npa;
    };
    // With consent at 16, an unknown age is treated like a child's, whatever the player chose. At
    // 14 the child tag is off, but the player is still below 16, so "npa" stays "1". Only the
    // 30-year-old who accepted personalised ads gets "0".
    for (const Case& c : {Case{std::nullopt, true, ChildDirected::True, "1"}, Case{12, true, ChildDirected::True, "1"},
                          Case{30, true, ChildDirected::False, "0"}, Case{30, false, ChildDirected::False, "1"},
                          Case{14, true, ChildDirected::False, "1"}}) {
        // Forgets the requests of the previous case, since each one expects to see exactly two.
        HouseAds::ResetForTests();
        Network(0, 1.0, 0.0);
        Tune(nlohmann::json::object());
        // Country rules fetched before: consent at 16.
        game::PreferencesManager::SetGeolocationFetched(true);
        game::PreferencesManager::SetPrivacyAgeOfConsent(16);
        game::PreferencesManager::SetAge(c.age);
        game::PreferencesManager::SetPersonalizedAds(c.personalised);
        // Initialised again only after the preferences are written, so that it starts from this
        // case's stored rules.
        game::Geolocation::ResetForTests();
        game::Geolocation::Initialize();
        game::AdsManager& ads = MakeManager();
        ads.GameStarting();  // starts the ads and requests the video at once, without waiting for the start
        // The first GameStarting asked for the video. The games played, four ended games and a
        // second GameStarting are there to bring the level ad's request, the second one expected
        // below.
        SetTotalGames(20);
        for (int i = 0; i < 4; ++i) (void)ads.GameEnded(30, false);
        ads.GameStarting();
        SettleAds();
        const auto seen = HouseAds::SeenRequests();
        // Stops the test here on a wrong count, because seen[0] and seen[1] are read below.
        ASSERT_EQ(seen.size(), 2u);
        for (const auto& r : seen) {
            EXPECT_EQ(r.childDirected, c.tag) << r.adUnitId << " age " << c.age.value_or(-1);
            // Compares the whole map, so an unexpected extra key fails as well as a wrong "npa".
            EXPECT_EQ(r.extras, (std::map<std::string, std::string>{{"npa", c.npa}})) << r.adUnitId << " age "
                                                                                     << c.age.value_or(-1);
        }
        EXPECT_EQ(seen[0].format, AdFormat::Rewarded);
        EXPECT_EQ(seen[0].adUnitId, settings.AdmobRewardedAdId);
        EXPECT_EQ(seen[1].format, AdFormat::Interstitial);
        EXPECT_EQ(seen[1].adUnitId, settings.AdmobLevelAdId);
        // Removes this case's manager before the next case makes its own.
        InFrame([&ads] { engine::GameObject::Destroy(ads.gameObject()); });
    }
}

TEST_F(AdUnitsThreads, TheRewardedVideoPaysThenClosesAndIsDoneAfterwards) {
    game::AdmobRewardedVideo unit("video", true);
    Listen(unit);
    unit.Request();
    SettleAds();
    unit.Show();
    ASSERT_EQ(stage->sessions.size(), 1u);
    EXPECT_FALSE(unit.IsReady()) << "being shown";
    EXPECT_FALSE(unit.IsLoading());
    EXPECT_TRUE(unit.IsDone()) << "ready, but its object no longer loaded";
    auto& session = *stage->sessions[0];
    // The test plays the player here. The log is read only after SettleAds, because subscribers
    // run when the main-thread queue is drained.
    session.Opened();
    session.EarnedReward({});
    session.Dismissed();
    // A repeated dismissal must not be told twice: the log below holds a single "closed ".
    session.Dismissed();
    SettleAds();
    EXPECT_EQ(log, "loaded opened rewarded closed ");
    EXPECT_EQ(unit.Unit().GetStatus(), Status::Shown);
    EXPECT_TRUE(unit.IsDone());
}

TEST_F(AdUnitsThreads, ShowTwiceShowsOnce) {
    game::AdmobInterstitial unit("level", false);
    unit.Request();
    SettleAds();
    unit.Show();
    unit.Show();
    // The first Show uses up the ad, so the second must not reach the presenter.
    EXPECT_EQ(stage->sessions.size(), 1u);
}

TEST_F(AdUnitsThreads, AFailedShowIsToldAsACloseAndFailsTheUnit) {
    // With no presenter the ad still loads, but showing it fails.
    HouseAds::SetPresenter(nullptr);
    game::AdmobInterstitial unit("level", false);
    Listen(unit);
    unit.Request();
    SettleAds();
    unit.Show();
    SettleAds();
    // There is no "opened": whoever waits for the close to go on with the game still gets it.
    EXPECT_EQ(log, "loaded closed ");
    EXPECT_EQ(errorCode, AdError::Internal) << "the close carries the show error";
    EXPECT_EQ(unit.Unit().GetStatus(), Status::Failed);
}

// A real SDK may still call an object's handlers after the unit replaced it.
TEST_F(AdUnitsThreads, AReplacedObjectsLateEventsLeaveTheNewRequestAlone) {
    Network(0, 0.0, 0.0);
    game::AdmobRewardedVideo unit("video", false);
    Listen(unit);
    unit.Request();
    SettleAds();
    ASSERT_EQ(unit.Unit().GetStatus(), Status::Failed);
    // Copied while the failed object is still the current one; the next Request replaces it.
    const auto old = unit.Unit().SdkObject()->HandlersForTests();
    // The 300 ms keep the new request loading while the old object's events are delivered and
    // checked.
    Network(300, 1.0, 0.0);
    unit.Request();
    ASSERT_EQ(unit.Unit().Objects(), 2u);
    log.clear();
    // Sent from another thread, as an SDK would. Joining it and then draining the queue makes sure
    // that anything it posted would show in the log.
    std::thread late([&old] {
        old.loaded();
        old.opening();
        old.earnedReward({});
        old.closed();
        old.failedToShow({AdError::Internal, "late"});
    });
    late.join();
    game::MainThread::Drain();
    EXPECT_TRUE(unit.IsLoading()) << "the old object's events must not touch the new request";
    EXPECT_EQ(log, "") << "and reach nobody";
    SettleAds();
    EXPECT_TRUE(unit.IsReady());
    EXPECT_EQ(log, "loaded ");
}

TEST_F(AdUnitsThreads, AnEventWithoutSubscribersPostsNothing) {
    game::AdmobRewardedVideo unit("video", false);
    unit.Request();
    HouseAds::WaitIdle();
    // Ready although nothing was drained: the status changes on the network's side and does not
    // wait for the main-thread queue.
    EXPECT_TRUE(unit.IsReady());
    EXPECT_EQ(game::MainThread::Pending(), 0u);
    // Adding and removing a subscriber shows that the current subscribers count, not whether there
    // ever was one.
    const auto id = unit.OnAdClosed().Add([](const void*, const AdEventArgs&) {});
    unit.OnAdClosed().Remove(id);
    unit.Show();
    stage->sessions.at(0)->Dismissed();
    HouseAds::WaitIdle();
    EXPECT_EQ(game::MainThread::Pending(), 0u);
}

// The latency is a real delay on the network's thread: the unit stays loading meanwhile.
TEST_F(AdUnitsThreads, LatencyKeepsTheUnitLoading) {
    Network(150, 1.0, 0.0);
    game::AdmobInterstitial unit("level", false);
    unit.Request();
    // Well inside the 150 ms delay; the drain then runs whatever might have been queued too early.
    std::this_thread::sleep_for(std::chrono::milliseconds(40));
    game::MainThread::Drain();
    EXPECT_TRUE(unit.IsLoading());
    SettleAds();
    EXPECT_TRUE(unit.IsReady());
}

}  // namespace
