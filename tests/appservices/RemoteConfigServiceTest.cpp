/*
 * Tests how the remote config service fetches a JSON document, caches it on disk and hands out
 * typed values. The document comes from a local HTTP server or a file; a good one becomes active
 * and is written to the cache with its source and fetch time, and a bad one changes nothing and
 * sets an error. Services made in turn share one cache file, which is how restarts are played out.
 * Time comes from the fixture, so hours pass without waiting.
 */
#include "platform/appservices/RemoteConfigService.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <atomic>
#include <filesystem>
#include <fstream>
#include <functional>

#include "tests/support/LocalHttpServer.h"
#include "tests/support/Process.h"

namespace {

using platform::RemoteConfigOptions;
using platform::RemoteConfigService;
using testsupport::LocalHttpServer;
using Reply = LocalHttpServer::Reply;
using namespace std::chrono_literals;

// Owns the temporary folder and the time that the services read, so a service made here must not
// outlive the test.
class RemoteConfigServiceTest : public ::testing::Test {
protected:
    void SetUp() override { dir_ = testsupport::MakeTempDir("laneloop-rc"); }
    void TearDown() override { std::filesystem::remove_all(dir_); }

    // Each call builds a new service on the same cache.json, so a second call acts as a restart
    // that finds what the first one stored. The small timeout and body limit are there for the
    // failure cases.
    RemoteConfigService Make(const std::string& source, double timeout = 5, std::size_t maxBody = 64 * 1024) {
        RemoteConfigOptions o;
        o.source = source;
        o.cacheFile = dir_ / "cache.json";
        o.clock = [this] { return now_; };
        o.timeoutSeconds = timeout;
        o.maxBodyBytes = maxBody;
        return RemoteConfigService(std::move(o));
    }
    void WriteFile(const std::filesystem::path& path, const std::string& text) { std::ofstream(path) << text; }

    std::filesystem::path dir_;
    // A fixed start, so cache ages depend on what a test adds or subtracts and not on the day it
    // runs.
    std::chrono::system_clock::time_point now_ = std::chrono::system_clock::time_point(1'800'000'000s);
};

TEST_F(RemoteConfigServiceTest, FetchActivatesAndAnUnchangedDocumentCostsA304) {
    std::atomic<int> served{0};
    LocalHttpServer server([&](const LocalHttpServer::Request& r) {
        ++served;
        // The quotes are part of an ETag, so the service has to send the tag back exactly as it
        // received it.
        if (r.Header("if-none-match") == "\"v1\"") return Reply{.status = 304};
        return Reply{.status = 200, .body = R"({"COINS_MULTIPLIER": 7, "AD_NETWORKS": "admob"})",
                     .headers = {{"ETag", "\"v1\""}}};
    });
    auto service = Make(server.BaseUrl() + "/config");
    std::string error;
    ASSERT_TRUE(service.FetchAndActivate(error)) << error;
    EXPECT_EQ(service.GetInt64("COINS_MULTIPLIER", error), 7);
    EXPECT_EQ(service.GetString("AD_NETWORKS", error), "admob");

    now_ += 1h;
    ASSERT_TRUE(service.FetchAndActivate(error)) << error;
    const auto requests = server.Requests();
    // Two requests show that the second fetch really reached the server, so the value below
    // survived a 304 and not a skipped request.
    ASSERT_EQ(requests.size(), 2u);
    // An empty string here means the header was not sent: there was nothing cached to compare
    // with.
    EXPECT_EQ(requests[0].Header("if-none-match"), "");
    EXPECT_EQ(requests[1].Header("if-none-match"), "\"v1\"");
    EXPECT_EQ(service.GetInt64("COINS_MULTIPLIER", error), 7) << "a 304 keeps the cached values";
}

TEST_F(RemoteConfigServiceTest, FailedFetchesReportAnErrorAndActivateNothing) {
    // The 2000 letters put the document above the 1024-byte limit of its case, while it is
    // otherwise valid JSON, so size is the one reason to refuse it.
    const std::string big = R"({"K": ")" + std::string(2000, 'x') + R"("})";
    struct Case {
        const char* what;
        Reply reply;
        double timeout;
        std::size_t maxBody;
    };
    // Each row breaks one thing. The slow reply, for instance, is a valid document that comes
    // after 3 seconds against a timeout of 0.5, and the 304 refers to a cache that does not exist.
    const Case cases[] = {
        {"server error", Reply{.status = 500, .body = "oops"}, 5, 64 * 1024},
        {"not found", Reply{.status = 404}, 5, 64 * 1024},
        {"slow server", Reply{.status = 200, .body = R"({"K":1})", .delaySeconds = 3}, 0.5, 64 * 1024},
        {"oversized body", Reply{.status = 200, .body = big}, 5, 1024},
        {"not JSON", Reply{.status = 200, .body = "<html>"}, 5, 64 * 1024},
        {"a JSON array", Reply{.status = 200, .body = "[1,2]"}, 5, 64 * 1024},
        {"304 with nothing cached", Reply{.status = 304}, 5, 64 * 1024},
    };
    for (const auto& c : cases) {
        // Starts each case without a cache, so the 304 row has nothing to fall back on and the
        // last check speaks for this case alone.
        std::filesystem::remove(dir_ / "cache.json");
        LocalHttpServer server([&](const LocalHttpServer::Request&) { return c.reply; });
        auto service = Make(server.BaseUrl() + "/config", c.timeout, c.maxBody);
        std::string error;
        EXPECT_FALSE(service.FetchAndActivate(error)) << c.what;
        EXPECT_FALSE(error.empty()) << c.what;
        std::string readError;
        // A separate error string keeps the fetch error apart from the one this lookup sets.
        EXPECT_FALSE(service.GetInt64("K", readError).has_value()) << c.what;
        EXPECT_FALSE(std::filesystem::exists(dir_ / "cache.json")) << c.what << ": nothing cached";
    }
    std::string error;
    EXPECT_FALSE(Make("").FetchAndActivate(error)) << "no address configured";
    // Nobody listens on this port, so the connection itself fails.
    EXPECT_FALSE(Make("http://127.0.0.1:" + std::to_string(LocalHttpServer::UnusedPort()) + "/").FetchAndActivate(error));
    EXPECT_FALSE(Make("http://example.com/config").FetchAndActivate(error)) << "plain http only to this machine";
}

TEST_F(RemoteConfigServiceTest, InsideTheMinimumIntervalTheCacheAnswersAcrossRestarts) {
    LocalHttpServer server([](const LocalHttpServer::Request&) { return Reply{.status = 200, .body = R"({"K": 3})"}; });
    const std::string url = server.BaseUrl() + "/config";
    std::string error;
    {
        auto service = Make(url);
        service.SetMinimumFetchInterval(6h);
        ASSERT_TRUE(service.FetchAndActivate(error)) << error;
    }
    // From here a request to the server can only fail, so a success below must have come from the
    // cache.
    server.SetHandler([](const LocalHttpServer::Request&) { return Reply{.status = 500}; });
    // Five hours after the fetch is still inside the six-hour interval, even for a service that
    // has just been created.
    now_ += 5h;
    {
        auto restarted = Make(url);
        restarted.SetMinimumFetchInterval(6h);
        ASSERT_TRUE(restarted.FetchAndActivate(error)) << "answered from the cache, as a success";
        EXPECT_EQ(restarted.GetInt64("K", error), 3);
        EXPECT_EQ(server.Requests().size(), 1u);
    }
    // Now seven hours after the fetch, so the cache is too old to answer and the failure is
    // reported instead of being hidden behind stale values.
    now_ += 2h;
    auto later = Make(url);
    later.SetMinimumFetchInterval(6h);
    EXPECT_FALSE(later.FetchAndActivate(error)) << "outside the interval the failing server answers";
    EXPECT_EQ(server.Requests().size(), 2u);

    // A different address does not take the old address's cache.
    now_ -= 2h;
    auto other = Make(url + "?other");
    other.SetMinimumFetchInterval(6h);
    EXPECT_FALSE(other.FetchAndActivate(error));
}

// The cache is a file in the data folder: a time in it far in the past (or
// damaged) is old, never fresh, so the document is read again.
TEST_F(RemoteConfigServiceTest, ACacheTimeFarInThePastDoesNotKeepTheCache) {
    // The planted cache names this very source, so it cannot be passed over for belonging to
    // another one; its time has to decide.
    const std::string source = (dir_ / "tuning.json").string();
    WriteFile(dir_ / "tuning.json", R"({"K": 7})");
    WriteFile(dir_ / "cache.json", R"({"source": ")" + source +
                                       R"(", "fetchedAt": -9223372036854775808, "values": {"K": 1}})");
    // The cached time is the lowest 64-bit integer. Subtracting it from the present overflows, and
    // a wrapped result could look like a recent fetch. K is 1 in the cache and 7 in the file,
    // which shows which of them answered.
    auto service = Make(source);
    service.SetMinimumFetchInterval(6h);
    std::string error;
    ASSERT_TRUE(service.FetchAndActivate(error)) << error;
    EXPECT_EQ(service.GetInt64("K", error), 7);
}

// A damaged cache (deeply nested, a FIFO, a directory, a link) counts as
// missing: the start neither crashes nor blocks, and the next fetch rewrites it.
TEST_F(RemoteConfigServiceTest, AnUnreadableCacheIsMissingAndRewritten) {
    const std::string source = (dir_ / "tuning.json").string();
    WriteFile(dir_ / "tuning.json", R"({"K": 7})");
    const auto cache = dir_ / "cache.json";
    // Two runs of 400,000 brackets make about 800,000 bytes, so the size bound lets the file
    // through and the depth has to be caught separately; a parser that recurses per level could
    // run out of stack.
    const auto deep = [&] {
        // Under the 1 MiB cache bound, far over any sane depth.
        WriteFile(cache, R"({"source": ")" + source + R"(", "fetchedAt": 1, "values": {"K": )" +
                             std::string(400000, '[') + std::string(400000, ']') + "}}");
    };
    // Opening a FIFO for reading normally waits for a writer, and none exists here, so a plain
    // open would hang the test.
    const auto fifo = [&] { ASSERT_EQ(::mkfifo(cache.c_str(), 0600), 0); };
    const auto link = [&] {
        WriteFile(dir_ / "elsewhere.json", "{}");
        std::filesystem::create_symlink(dir_ / "elsewhere.json", cache);
    };
    struct Case {
        const char* what;
        std::function<void()> plant;
    };
    const Case cases[] = {{"deeply nested", deep}, {"a FIFO", fifo}, {"a link", link}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Clears the file that the previous case had rewritten; mkfifo and create_symlink both
        // fail if the name is taken.
        std::filesystem::remove(cache);
        c.plant();
        auto service = Make(source);
        std::string error;
        ASSERT_TRUE(service.FetchAndActivate(error)) << error;
        EXPECT_EQ(service.GetInt64("K", error), 7);
        EXPECT_TRUE(std::filesystem::is_regular_file(std::filesystem::symlink_status(cache))) << "rewritten";
        std::ifstream in(cache);
        const std::string text{std::istreambuf_iterator<char>(in), {}};
        // The search text has no space after the colon, unlike the source file, so it matches the
        // service's own compact output.
        EXPECT_NE(text.find("\"K\":7"), std::string::npos) << text;
    }
    std::ifstream kept(dir_ / "elsewhere.json");
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(kept), {}), "{}") << "the link's target was not written";
}

// A temp file planted as a link is removed, never written through.
TEST_F(RemoteConfigServiceTest, APlantedTempLinkIsNotFollowed) {
    const std::string source = (dir_ / "tuning.json").string();
    WriteFile(dir_ / "tuning.json", R"({"K": 7})");
    const auto outside = dir_ / "outside.txt";
    WriteFile(outside, "keep");
    // The link sits on the temporary name beside the cache, where writing through it would
    // overwrite outside.txt.
    std::filesystem::create_symlink(outside, dir_ / "cache.json.tmp");
    auto service = Make(source);
    std::string error;
    ASSERT_TRUE(service.FetchAndActivate(error)) << error;
    std::ifstream in(outside);
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), "keep");
    // The fetch must do more than leave the link's target alone: the cache still has to end up as
    // a real file.
    EXPECT_TRUE(std::filesystem::is_regular_file(std::filesystem::symlink_status(dir_ / "cache.json")));
}

// An answer nested deeper than any document is refused, not parsed.
TEST_F(RemoteConfigServiceTest, ADeeplyNestedAnswerIsRefused) {
    LocalHttpServer server([](const LocalHttpServer::Request&) {
        return Reply{.status = 200, .body = "{\"K\":" + std::string(32000, '[') + std::string(32000, ']') + "}"};
    });
    // The answer is about 64,000 bytes and the limit is raised to 131,072, so the refusal comes
    // from the depth and not from the size.
    auto service = Make(server.BaseUrl() + "/config", 5, 128 * 1024);
    std::string error;
    EXPECT_FALSE(service.FetchAndActivate(error));
    EXPECT_FALSE(std::filesystem::exists(dir_ / "cache.json"));
}

TEST_F(RemoteConfigServiceTest, FileSourcesServeTheSameDocument) {
    WriteFile(dir_ / "tuning.json", R"({"WATCH_VIDEO_COINS": 120})");
    // A bare path and the two file: spellings must all lead to the same file.
    for (const std::string& source : {(dir_ / "tuning.json").string(), "file:" + (dir_ / "tuning.json").string(),
                                      "file://" + (dir_ / "tuning.json").string()}) {
        auto service = Make(source);
        std::string error;
        ASSERT_TRUE(service.FetchAndActivate(error)) << source << ": " << error;
        EXPECT_EQ(service.GetInt64("WATCH_VIDEO_COINS", error), 120) << source;
    }
    std::string error;
    EXPECT_FALSE(Make((dir_ / "missing.json").string()).FetchAndActivate(error));
    // A file source is checked like a server's answer: a lone brace exists and can be read, but it
    // is not a document.
    WriteFile(dir_ / "broken.json", "{");
    EXPECT_FALSE(Make((dir_ / "broken.json").string()).FetchAndActivate(error));
}

TEST_F(RemoteConfigServiceTest, ValuesReadAs64BitIntegersOrFail) {
    // The values sit on the edges of the conversion: 1099511627776 needs more than 32 bits, and
    // 18446744073709551615 fits 64 bits only without a sign.
    WriteFile(dir_ / "values.json", R"({"int": 42, "neg": -7, "big": 1099511627776, "text": "12", "word": "abc",
        "spaced": " 12", "whole": 3.0, "frac": 3.5, "flag": true, "null": null, "huge": 18446744073709551615,
        "empty": ""})");
    auto service = Make((dir_ / "values.json").string());
    std::string error;
    ASSERT_TRUE(service.FetchAndActivate(error)) << error;
    struct Case {
        const char* key;
        std::optional<std::int64_t> expected;
    };
    // Text counts as a number when the whole string is one, so "12" gives 12 but " 12" fails. A
    // real number passes if it has no fraction: 3.0 gives 3, while 3.5 is refused instead of
    // rounded. Booleans and null are not numbers, and an absent key fails like a bad value.
    const Case cases[] = {
        {"int", 42},       {"neg", -7},         {"big", 1099511627776}, {"text", 12},     {"word", std::nullopt},
        {"spaced", std::nullopt}, {"whole", 3}, {"frac", std::nullopt}, {"flag", std::nullopt},
        {"null", std::nullopt}, {"huge", std::nullopt}, {"empty", std::nullopt}, {"absent", std::nullopt},
    };
    for (const auto& c : cases) {
        // The string is shared by all the rows, so an old message would make a later success look
        // like a failure.
        error.clear();
        EXPECT_EQ(service.GetInt64(c.key, error), c.expected) << c.key;
        EXPECT_EQ(error.empty(), c.expected.has_value()) << c.key << ": an error explains every failure";
    }
    // Read as text, a number comes back in its written form, while null counts as no value here as
    // well.
    EXPECT_EQ(service.GetString("int", error), "42");
    EXPECT_FALSE(service.GetString("null", error).has_value());
}

}  // namespace
