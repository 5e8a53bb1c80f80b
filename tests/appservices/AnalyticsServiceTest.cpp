/*
 * Exercises the analytics service from its public calls down to the queue on disk and the requests
 * a local HTTP server receives. Events and user properties become JSON lines in a folder; with an
 * address set and collection on, a sender posts them in batches and removes what was accepted or
 * refused for good. Each look at the queue follows a Flush, because logging and sending go on
 * apart from the test's thread. Services opened one after another on the same folder stand for
 * restarts of the game.
 */
#include "platform/appservices/AnalyticsService.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <nlohmann/json.hpp>
#include <thread>

#include "tests/support/LocalHttpServer.h"
#include "tests/support/Process.h"

namespace {

using platform::AnalyticsOptions;
using platform::AnalyticsService;
using testsupport::LocalHttpServer;
using Reply = LocalHttpServer::Reply;
using nlohmann::json;
using namespace std::chrono_literals;

// Gives each test a fresh temporary folder, so neither an id nor a queue carries over from one
// test to the next.
class AnalyticsServiceTest : public ::testing::Test {
protected:
    void SetUp() override { dir_ = testsupport::MakeTempDir("laneloop-analytics"); }
    void TearDown() override { std::filesystem::remove_all(dir_); }

    // Without a url the events simply stay in the queue, which the storage tests rely on. The
    // retry delays of 20 to 80 ms keep the failure tests short.
    AnalyticsOptions Options(const std::string& url = {}) {
        AnalyticsOptions o;
        o.folder = dir_;
        o.url = url;
        o.firstRetry = 20ms;
        o.maxRetry = 80ms;
        o.timeoutSeconds = 2;
        return o;
    }
    static std::vector<json> Parse(const std::vector<std::string>& lines) {
        std::vector<json> out;
        // A malformed line makes json::parse throw, which fails the calling test, so a
        // half-written line cannot pass unnoticed.
        for (const auto& l : lines) out.push_back(json::parse(l));
        return out;
    }
    // Waits (bounded) until the server has seen `count` requests.
    static bool WaitForRequests(const LocalHttpServer& server, std::size_t count) {
        // Gives up after 500 waits of 10 ms, about five seconds. The final count decides the
        // result, so a request arriving during the last sleep still counts.
        for (int i = 0; i < 500 && server.Requests().size() < count; ++i) std::this_thread::sleep_for(10ms);
        return server.Requests().size() >= count;
    }

    std::filesystem::path dir_;
};

TEST_F(AnalyticsServiceTest, NothingIsStoredWhileCollectionIsOff) {
    AnalyticsService service(Options());
    service.LogEvent("level_end", {{"score", std::int64_t{3}}});
    service.SetUserProperty("user_age", "30");
    service.Flush();
    EXPECT_TRUE(service.QueuedLines().empty());
    // Looks at the folder itself, since an empty queue alone would not show that an id file had
    // been written.
    EXPECT_TRUE(std::filesystem::is_empty(dir_)) << "not even an id is kept";
}

TEST_F(AnalyticsServiceTest, EventsAndPropertiesBecomeJsonLinesWithTheServicesOwnId) {
    AnalyticsService service(Options());
    service.SetCollectionEnabled(true);
    // Taken before the first event as a lower bound for its timestamp. Both sides are cut to whole
    // milliseconds, so an event in the same millisecond still passes.
    const auto before = std::chrono::system_clock::now();
    service.LogEvent("purchased_car", {{"item_id", std::string("comet")}, {"remaining_coins", std::int64_t{40}}});
    service.SetUserProperty("user_personalized_ads", "-1");
    service.LogEvent("extra_coins_offered");
    service.Flush();
    const auto lines = Parse(service.QueuedLines());
    // Properties share the queue with events and keep their place in the order: event, property,
    // event.
    ASSERT_EQ(lines.size(), 3u);
    const std::string id = service.AnalyticsId();
    EXPECT_EQ(id.size(), 32u);
    for (const auto& l : lines) EXPECT_EQ(l["id"], id);
    EXPECT_EQ(lines[0]["event"], "purchased_car");
    EXPECT_EQ(lines[0]["params"], (json{{"item_id", "comet"}, {"remaining_coins", 40}}));
    EXPECT_GE(lines[0]["at"].get<std::int64_t>(),
              std::chrono::duration_cast<std::chrono::milliseconds>(before.time_since_epoch()).count());
    EXPECT_EQ(lines[1]["user_property"], "user_personalized_ads");
    EXPECT_EQ(lines[1]["value"], "-1");
    // An event logged without parameters still carries an empty object, so a reader of the lines
    // can count on the field.
    EXPECT_EQ(lines[2]["params"], json::object());

    // The id and the queue outlive the process; ResetData clears both.
    std::string oldId = id;
    {
        AnalyticsService again(Options());
        again.Flush();
        EXPECT_EQ(again.AnalyticsId(), oldId);
        // The stored lines are loaded although collection was not turned on for this instance;
        // that switch governs new entries and sending.
        EXPECT_EQ(again.QueuedLines().size(), 3u);
        again.ResetData();
        again.Flush();
        EXPECT_TRUE(again.QueuedLines().empty());
        // A reset replaces the id at once instead of leaving it empty, and the third service below
        // proves that the new id was stored too.
        EXPECT_NE(again.AnalyticsId(), oldId);
        oldId = again.AnalyticsId();
    }
    AnalyticsService third(Options());
    third.Flush();
    EXPECT_EQ(third.AnalyticsId(), oldId) << "the fresh id is kept";
}

TEST_F(AnalyticsServiceTest, TheQueueIsBoundedAndDropsTheOldest) {
    auto options = Options();
    options.maxQueuedLines = 10;
    AnalyticsService service(options);
    service.SetCollectionEnabled(true);
    for (int i = 0; i < 25; ++i) {
        service.LogEvent("e", {{"n", std::int64_t{i}}});
        // Flushing after events 0, 4, 8 and so on spreads the writes out, so the bound is tested
        // on a queue that is already on disk and still growing, not just on one large write.
        if (i % 4 == 0) service.Flush();
    }
    service.Flush();
    const auto lines = Parse(service.QueuedLines());
    ASSERT_FALSE(lines.empty());
    EXPECT_LE(lines.size(), 10u);
    EXPECT_EQ(lines.back()["params"]["n"], 24) << "the newest is kept";
    // Neighbouring numbers must differ by exactly one, so lines may vanish from the front but not
    // from the middle. The exact length is left open up to the limit of ten.
    for (std::size_t i = 1; i < lines.size(); ++i) {
        EXPECT_EQ(lines[i]["params"]["n"].get<int>(), lines[i - 1]["params"]["n"].get<int>() + 1) << "in order";
    }
}

// Uses the same fixture under a suite name of its own, so a test filter can select the threaded
// tests apart from the rest.
class AnalyticsSenderThreads : public AnalyticsServiceTest {};

TEST_F(AnalyticsSenderThreads, QueuedEventsArePostedInBatchesAndLeaveTheQueue) {
    {
        // Fills the queue with no address set. The scope ends before the sending service opens the
        // folder, so that service starts from seven stored events.
        AnalyticsService offline(Options());
        offline.SetCollectionEnabled(true);
        for (int i = 0; i < 7; ++i) offline.LogEvent("e", {{"n", std::int64_t{i}}});
        offline.Flush();
    }
    LocalHttpServer server([](const LocalHttpServer::Request&) { return Reply{.status = 204}; });
    auto options = Options(server.BaseUrl() + "/events");
    // Seven events in batches of three must arrive as 3, 3 and 1.
    options.batchSize = 3;
    AnalyticsService service(options);
    service.Flush();
    EXPECT_TRUE(server.Requests().empty()) << "nothing leaves while collection is off";
    service.SetCollectionEnabled(true);
    ASSERT_TRUE(WaitForRequests(server, 3));
    // The server records a request before the service has necessarily handled the reply, so the
    // flush comes before the check that the queue is empty.
    service.Flush();
    const auto requests = server.Requests();
    ASSERT_EQ(requests.size(), 3u);
    std::vector<int> seen;
    std::vector<std::size_t> sizes;
    for (const auto& r : requests) {
        EXPECT_EQ(r.method, "POST");
        EXPECT_EQ(r.path, "/events");
        EXPECT_EQ(r.Header("content-type"), "application/json");
        const json batch = json::parse(r.body);
        ASSERT_TRUE(batch.is_array());
        sizes.push_back(batch.size());
        for (const auto& e : batch) seen.push_back(e["params"]["n"].get<int>());
    }
    EXPECT_EQ(sizes, (std::vector<std::size_t>{3, 3, 1}));
    EXPECT_EQ(seen, (std::vector<int>{0, 1, 2, 3, 4, 5, 6}));
    EXPECT_TRUE(service.QueuedLines().empty());
}

TEST_F(AnalyticsSenderThreads, AFailedPostIsRetriedAndARefusedBatchIsDropped) {
    // Atomic because the server runs its handler on another thread while the test waits.
    std::atomic<int> calls{0};
    LocalHttpServer server([&](const LocalHttpServer::Request&) {
        // Calls one and two get a 503 and the third a 200, so exactly three requests are needed to
        // deliver one event.
        return ++calls <= 2 ? Reply{.status = 503} : Reply{.status = 200};
    });
    AnalyticsService service(Options(server.BaseUrl() + "/events"));
    service.SetCollectionEnabled(true);
    service.LogEvent("e", {{"n", std::int64_t{1}}});
    ASSERT_TRUE(WaitForRequests(server, 3));
    service.Flush();
    const auto requests = server.Requests();
    EXPECT_EQ(requests[0].body, requests[2].body) << "the same batch again after the failures";
    EXPECT_TRUE(service.QueuedLines().empty());

    // A 503 is worth another try, while a 400 means the same batch would be refused again. The
    // next event therefore makes one request, the fourth in total.
    server.SetHandler([](const LocalHttpServer::Request&) { return Reply{.status = 400}; });
    service.LogEvent("e", {{"n", std::int64_t{2}}});
    ASSERT_TRUE(WaitForRequests(server, 4));
    service.Flush();
    EXPECT_TRUE(service.QueuedLines().empty()) << "a batch the server refuses for good does not block the queue";
    // Longer than the maximum retry delay of 80 ms, so a retry would have shown up by now.
    std::this_thread::sleep_for(150ms);
    EXPECT_EQ(server.Requests().size(), 4u) << "and is not retried";
}

TEST_F(AnalyticsSenderThreads, ManyThreadsLogWithoutLosingEvents) {
    AnalyticsService service(Options());
    service.SetCollectionEnabled(true);
    std::vector<std::thread> threads;
    for (int t = 0; t < 4; ++t) {
        threads.emplace_back([&service, t] {
            for (int i = 0; i < 100; ++i) service.LogEvent("e", {{"t", std::int64_t{t}}, {"i", std::int64_t{i}}});
        });
    }
    // The threads must have finished before the flush, or late events would be missing from the
    // expected 4 x 100 = 400.
    for (auto& th : threads) th.join();
    service.Flush();
    EXPECT_EQ(service.QueuedLines().size(), 400u);
}

}  // namespace

namespace {

// The queue is ours: a link (to /dev/zero or to a file elsewhere) or a FIFO
// in its place is never read through nor appended through; it is dropped and
// a fresh queue is written.
TEST_F(AnalyticsServiceTest, AQueueThatIsNotOurFileIsDroppedNotFollowed) {
    const auto queue = dir_ / AnalyticsService::QueueFileName;
    const auto outside = dir_ / "outside.txt";
    struct Case {
        const char* what;
        std::function<void()> plant;
    };
    // Each entry would do visible harm if it were opened as a plain file: /dev/zero has no end,
    // the second link leads to someone else's text, and a FIFO with no writer can block its
    // reader.
    const Case cases[] = {
        {"linked to /dev/zero", [&] { std::filesystem::create_symlink("/dev/zero", queue); }},
        {"linked to a file elsewhere", [&] {
             std::ofstream(outside) << "keep\n";
             std::filesystem::create_symlink(outside, queue);
         }},
        {"a FIFO", [&] { ASSERT_EQ(::mkfifo(queue.c_str(), 0600), 0); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Removing a link deletes the link and not its target, so outside.txt is still there for
        // the check after the loop.
        std::filesystem::remove(queue);
        c.plant();
        AnalyticsService service(Options());
        service.SetCollectionEnabled(true);
        service.LogEvent("level_end");
        service.Flush();
        EXPECT_EQ(service.QueuedLines().size(), 1u);
        // symlink_status looks at the entry itself; a plain status call would follow a link and
        // accept its target.
        EXPECT_TRUE(std::filesystem::is_regular_file(std::filesystem::symlink_status(queue)));
    }
    std::ifstream kept(outside);
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(kept), {}), "keep\n");
}

}  // namespace
