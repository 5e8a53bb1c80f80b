/*
 * Runs the start-up chain, the refresh of remote values and the hand-over of completions to the
 * main thread, with the work itself done on the services' thread. The tests let that thread go
 * idle and then step frames or drain the main-thread queue, since results show up only after both.
 * Configuration comes from a file or a local server, and COINS_MULTIPLIER tells the sources apart:
 * 5 is the fallback, while 7 and 9 are fetched.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <thread>

#include "game/manager/GameManager.h"
#include "game/services/Config.h"
#include "tests/services/ServicesFixture.h"
#include "tests/support/LocalHttpServer.h"

namespace {

using game::GameManager;
using game::RemoteConfig;
using nlohmann::json;
using testsupport::LocalHttpServer;
using namespace std::chrono_literals;

// Drives a real GameManager whose cloud save and ads steps are replaced by recorders, so steps_
// holds the order in which the chain reached them.
class StartupTest : public testservices::ServicesTest {
protected:
    void SetUp() override {
        ServicesTest::SetUp();
        gm = &engine::GameObject::Create("GameManager").AddComponent<GameManager>();
        GameManager::ServiceSteps steps;
        steps.cloudSave = [this] { steps_.push_back("cloud save"); };
        steps.ads = [this] {
            steps_.push_back("ads");
            // Kept so a test can prove that the ads step ran on the main thread and not on the
            // services' thread.
            adsThread = std::this_thread::get_id();
        };
        gm->SetServiceSteps(steps);
    }
    // Frames until the start-up chain has reached the ads, or a bound.
    void RunUntilAds() {
        // The bound of 500 frames turns a broken chain into a failed expectation instead of an
        // endless loop. Waiting for the worker before each frame means the frame finds the
        // finished work's completions already queued.
        for (int i = 0; i < 500 && std::find(steps_.begin(), steps_.end(), "ads") == steps_.end(); ++i) {
            platform::SdkWorker::WaitIdle();
            Step();
        }
    }
    // The log lines of the start-up, in their order.
    std::vector<std::string> StartLines() {
        // Lines are compared whole against this list and others are dropped, so unrelated logging
        // can't upset the exact sequences below. A new start-up message is ignored until it is
        // added here.
        const std::vector<std::string> wanted = {
            "Initializing Cloud Save (async)", "Initializing Firebase (async)", "Firebase initialized successfully",
            "Could not resolve all Firebase dependencies", "Initializing Remote Config (async)",
            "RemoteConfig cannot initialize before Firebase", "Initializing Analytics", "Analytics disabled",
            "Analytics cannot be enabled before Firebase is initialized", "Initializing Crashlytics",
            "Crashlytics cannot be enabled before Firebase is initialized", "RemoteConfig fetch completed",
            "RemoteConfig fetch failed", "Initializing ads"};
        std::vector<std::string> out;
        for (const auto& l : Lines()) {
            if (std::find(wanted.begin(), wanted.end(), l) != wanted.end()) out.push_back(l);
        }
        return out;
    }

    GameManager* gm = nullptr;
    std::vector<std::string> steps_;
    std::thread::id adsThread;
};

TEST_F(StartupTest, ServicesStartInOrderWithCompletionsOnTheMainThread) {
    WriteTuning({{"COINS_MULTIPLIER", 7}});
    gm->Initialize();
    EXPECT_EQ(steps_, std::vector<std::string>{"cloud save"}) << "Initialize returns before the services answer";
    RunUntilAds();
    EXPECT_EQ(steps_, (std::vector<std::string>{"cloud save", "ads"}));
    EXPECT_EQ(adsThread, std::this_thread::get_id());
    // The fetch ends on the services' thread, at any moment after it began: leave it out of the main thread's order.
    std::vector<std::string> lines = StartLines();
    const auto fetched = std::find(lines.begin(), lines.end(), "RemoteConfig fetch completed");
    // Must stop the test if the line is missing, because both the position arithmetic and the
    // erase below need a real element.
    ASSERT_NE(fetched, lines.end());
    EXPECT_LT(fetched - lines.begin(), std::find(lines.begin(), lines.end(), "Initializing ads") - lines.begin())
        << "ads only after the fetch";
    // Comes after the position check, since erasing invalidates the iterator.
    lines.erase(fetched);
    EXPECT_EQ(lines, (std::vector<std::string>{"Initializing Cloud Save (async)", "Initializing Firebase (async)",
                                                "Firebase initialized successfully",
                                                "Initializing Remote Config (async)", "Initializing Analytics",
                                                "Analytics disabled", "Initializing Crashlytics", "Initializing ads"}));
    EXPECT_EQ(game::Config::GetCoinsMultiplier(), 7);
    // A second call and another frame must add nothing: the count stays at 2, one cloud save and
    // one ads step.
    gm->Initialize();
    Step();
    EXPECT_EQ(steps_.size(), 2u) << "once per process";
}

TEST_F(StartupTest, AdsStillStartWhenTheServicesCannot) {
    // A regular file can't have children, so the folder "blocked/data" can't be created and the
    // services have nowhere to keep their data.
    const auto blocked = std::filesystem::path(dataDir) / "blocked";
    std::ofstream(blocked) << "a file where the data folder should be";
    engine::Paths::SetDataDir(blocked / "data");
    gm->Initialize();
    RunUntilAds();
    engine::Paths::SetDataDir(dataDir);
    EXPECT_EQ(steps_, (std::vector<std::string>{"cloud save", "ads"}));
    // With no fetch to wait for, the ads line comes ahead of analytics and crash reporting, while
    // in a successful start it is last. No fetch line of either kind appears.
    EXPECT_EQ(StartLines(), (std::vector<std::string>{
                                "Initializing Cloud Save (async)", "Initializing Firebase (async)",
                                "Could not resolve all Firebase dependencies", "Initializing Remote Config (async)",
                                "RemoteConfig cannot initialize before Firebase", "Initializing ads",
                                "Initializing Analytics", "Analytics cannot be enabled before Firebase is initialized",
                                "Initializing Crashlytics", "Crashlytics cannot be enabled before Firebase is initialized"}));
}

TEST_F(StartupTest, NoFrameWaitsForASlowConfigurationServer) {
    LocalHttpServer server([](const LocalHttpServer::Request&) {
        return LocalHttpServer::Reply{.status = 200, .body = R"({"COINS_MULTIPLIER": 9})", .delaySeconds = 0.5};
    });
    settings.RemoteConfigUrl = server.BaseUrl() + "/config";
    // Editing the fixture's copy changes nothing until it is installed, which has to happen before
    // the manager starts the fetch.
    UseSettings();
    gm->Initialize();
    // Plain frames, without waiting for the worker as RunUntilAds does. The reply takes half a
    // second, so a frame that blocked on it would let the fetch finish and break the next two
    // checks.
    Step(3);
    EXPECT_FALSE(RemoteConfig::Initialized());
    EXPECT_EQ(game::Config::GetCoinsMultiplier(), 5) << "the fallback while the fetch is under way";
    // Waits out the delayed reply, after which 9 replaces the fallback of 5.
    RunUntilAds();
    EXPECT_EQ(game::Config::GetCoinsMultiplier(), 9);
}

// Puts remote configuration on a hand-driven clock: moving now forward ages the fetched values
// without any real waiting.
class RefreshTest : public testservices::ServicesTest {
protected:
    void SetUp() override {
        ServicesTest::SetUp();
        // The lambda reads the member at each call, so a change to now takes effect at once. It is
        // tied to this fixture, and the base teardown's reset brings back the real clock.
        RemoteConfig::SetClockForTests([this] { return now; });
    }
    std::chrono::system_clock::time_point now = std::chrono::system_clock::time_point(1'800'000'000s);
};

TEST_F(RefreshTest, RefreshesOnlyWhenTheValuesAreOlderThanThirtyMinutes) {
    WriteTuning({{"COINS_MULTIPLIER", 7}});
    StartServices();
    ASSERT_TRUE(RemoteConfig::Initialized());
    const auto fetched = RemoteConfig::LastFetchTime();
    EXPECT_EQ(fetched, now);

    now += 30min;
    RemoteConfig::RefreshConfig();
    Settle();
    EXPECT_EQ(RemoteConfig::LastFetchTime(), fetched) << "30 minutes exactly is not older";
    EXPECT_FALSE(HasLine("RemoteConfig refresh completed"));

    // One second past the limit: the values are now 30 minutes and 1 second old, and the refresh
    // goes ahead.
    now += 1s;
    RemoteConfig::RefreshConfig();
    Settle();
    EXPECT_TRUE(HasLine("RemoteConfig refresh completed"));
    EXPECT_EQ(RemoteConfig::LastFetchTime(), now);
    EXPECT_TRUE(RemoteConfig::Initialized());
}

TEST_F(RefreshTest, AFailedFirstFetchIsNotRetriedByARefresh) {
    StartServices();  // no document: the first fetch fails
    ASSERT_FALSE(RemoteConfig::Initialized());
    WriteTuning({{"COINS_MULTIPLIER", 7}});
    // Two hours is far beyond the 30-minute limit and a valid document now exists, so what holds
    // the refresh back is the missing first fetch, not the age of the values.
    now += 2h;
    RemoteConfig::RefreshConfig();
    Settle();
    EXPECT_FALSE(RemoteConfig::Initialized());
    EXPECT_FALSE(HasLine("RemoteConfig refresh completed"));
    EXPECT_EQ(game::Config::GetCoinsMultiplier(), 5);
}

TEST_F(RefreshTest, AFailedRefreshKeepsTheActiveValues) {
    LocalHttpServer server([](const LocalHttpServer::Request&) {
        return LocalHttpServer::Reply{.status = 200, .body = R"({"COINS_MULTIPLIER": 7})"};
    });
    settings.RemoteConfigUrl = server.BaseUrl() + "/config";
    UseSettings();
    StartServices();
    ASSERT_EQ(game::Config::GetCoinsMultiplier(), 7);
    // The first fetch succeeded with 7. From here the server answers with an error, so the refresh
    // has a failure to survive.
    server.SetHandler([](const LocalHttpServer::Request&) { return LocalHttpServer::Reply{.status = 500}; });
    now += 7h;  // beyond the minimum fetch interval of any build
    RemoteConfig::RefreshConfig();
    Settle();
    EXPECT_TRUE(HasLine("RemoteConfig refresh failed"));
    EXPECT_EQ(game::Config::GetCoinsMultiplier(), 7);
    // Two requests show that the refresh did reach the server. Without this, a skipped refresh
    // would also leave the value at 7.
    EXPECT_EQ(server.Requests().size(), 2u);
}

class CompletionThreads : public testservices::ServicesTest {};

TEST_F(CompletionThreads, ACompletionReachesTheMainThreadExactlyOnceOnEveryOutcome) {
    struct Case {
        const char* what;
        std::function<void(game::CompletionOnce)> work;
    };
    // The first three entries call Post once or twice. In the last two no Post is ever reached,
    // yet one run on the main thread is still expected, so waiting code can't be left hanging.
    const Case cases[] = {
        {"posted", [](game::CompletionOnce done) { platform::SdkWorker::Run([done] { done.Post(); }); }},
        {"posted twice", [](game::CompletionOnce done) {
             platform::SdkWorker::Run([done] {
                 done.Post();
                 done.Post();
             });
         }},
        {"posted from two threads", [](game::CompletionOnce done) {
             // Both threads are joined before the work returns, so both posts have been made by
             // the time the queue is drained, whichever came first.
             std::thread a([done] { done.Post(); });
             std::thread b([done] { done.Post(); });
             a.join();
             b.join();
         }},
        {"work that throws", [](game::CompletionOnce done) {
             platform::SdkWorker::Run([done] {
                 throw std::runtime_error("settings could not be applied");
                 done.Post();
             });
         }},
        {"work that forgets", [](game::CompletionOnce done) { platform::SdkWorker::Run([done] {}); }},
    };
    for (const auto& c : cases) {
        int ran = 0;
        std::thread::id where;
        // The counters are captured by reference without a lock, which works because the
        // completion is expected on this same thread, while Settle drains the queue.
        c.work(game::CompletionOnce([&] {
            ++ran;
            where = std::this_thread::get_id();
        }));
        Settle();
        EXPECT_EQ(ran, 1) << c.what;
        EXPECT_EQ(where, std::this_thread::get_id()) << c.what;
    }
}

}  // namespace

namespace {

class ResumeTest : public testservices::ServicesTest {};

// The test never calls RefreshConfig itself: pausing and resuming the application has to bring the
// refresh about.
TEST_F(ResumeTest, ReturningFromTheBackgroundRefreshesOldValues) {
    auto now = std::chrono::system_clock::time_point(std::chrono::seconds(1'800'000'000));
    RemoteConfig::SetClockForTests([&now] { return now; });
    auto& gm = engine::GameObject::Create("GameManager").AddComponent<GameManager>();
    gm.SetServiceSteps({});
    WriteTuning({{"COINS_MULTIPLIER", 7}});
    StartServices();
    struct Case {
        std::chrono::minutes away;
        bool refreshed;
    };
    // The absences add up. After 10 minutes the values are too young and stay as they are; 25 more
    // make them 35 minutes old, past the limit of 30. Swapping the cases would change both
    // results.
    for (const Case c : {Case{std::chrono::minutes(10), false}, Case{std::chrono::minutes(25), true}}) {
        // Clears the log so that a refresh line found below belongs to this pass.
        ClearLines();
        world.SetApplicationPaused(true);
        now += c.away;
        world.SetApplicationPaused(false);
        Settle();
        EXPECT_EQ(HasLine("RemoteConfig refresh completed"), c.refreshed) << c.away.count() << " more minutes";
    }
}

}  // namespace
