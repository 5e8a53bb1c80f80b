/*
 * Checks the values Config returns for remote settings that are present, absent, out of range or
 * not yet fetched. StartWith writes a tuning document into the data folder and restarts the
 * services, so that the accessors read it as a remote configuration. Each accessor has its own
 * fallback, and the tests compare against that number and the log lines written on the way. The
 * services, the settings and the data folder are shared, so the order of steps inside a test
 * matters.
 */
#include "game/services/Config.h"

#include <gtest/gtest.h>

#include "tests/services/ServicesFixture.h"

namespace {

using game::AdNetwork;
using game::Config;
using nlohmann::json;

class ConfigTest : public testservices::ServicesTest {
protected:
    // A fresh start-up whose remote configuration is `values` (null: no document at all).
    void StartWith(const json& values) {
        ResetServices();
        // Both files go, so values from an earlier start cannot be served from the cache or
        // fetched again.
        std::filesystem::remove(std::filesystem::path(dataDir) / "remote-config-cache.json");
        std::filesystem::remove(std::filesystem::path(dataDir) / "tuning.json");
        // Null and an empty object differ: null writes no file and the fetch fails, while an empty
        // object is still a document that can be fetched.
        if (!values.is_null()) WriteTuning(values);
        StartServices();
    }
};

TEST_F(ConfigTest, IntegerAccessorsUseTheirFallbackOutsideTheirRange) {
    using Getter = std::int32_t (*)();
    struct Case {
        const char* what;
        const char* key;
        Getter get;
        json remote;  // null: key absent
        std::int32_t expected;
    };
    const json absent;
    // Accepted ranges end at 1000 for both game counts, 100 for the multiplier and 10000 for video
    // coins. Games before an ad is special: low values are raised to 4, and only those above 1000
    // fall back to 5. The two huge numbers guard against narrowing before the range check:
    // 4294967303 cut to 32 bits would be 7 and -4294967295 would be 1, both acceptable, yet the
    // fallback is expected. Whole numbers written as text are read, fractions are not.
    const Case cases[] = {
        {"games before ad: absent", Config::gamesBeforeAdKey, &Config::GetGamesBeforeAd, absent, 5},
        {"games before ad: 2 gives 4", Config::gamesBeforeAdKey, &Config::GetGamesBeforeAd, 2, 4},
        {"games before ad: negative gives 4", Config::gamesBeforeAdKey, &Config::GetGamesBeforeAd, -3, 4},
        {"games before ad: 7", Config::gamesBeforeAdKey, &Config::GetGamesBeforeAd, 7, 7},
        {"games before ad: 1000", Config::gamesBeforeAdKey, &Config::GetGamesBeforeAd, 1000, 1000},
        {"games before ad: above 1000", Config::gamesBeforeAdKey, &Config::GetGamesBeforeAd, 1001, 5},
        {"games before ad: 2^32 + 7 is not 7", Config::gamesBeforeAdKey, &Config::GetGamesBeforeAd, 4294967303LL, 5},
        {"coins multiplier: absent", Config::coinsMultiplierKey, &Config::GetCoinsMultiplier, absent, 5},
        {"coins multiplier: 1", Config::coinsMultiplierKey, &Config::GetCoinsMultiplier, 1, 1},
        {"coins multiplier: 100", Config::coinsMultiplierKey, &Config::GetCoinsMultiplier, 100, 100},
        {"coins multiplier: 0", Config::coinsMultiplierKey, &Config::GetCoinsMultiplier, 0, 5},
        {"coins multiplier: 101", Config::coinsMultiplierKey, &Config::GetCoinsMultiplier, 101, 5},
        {"coins multiplier: text number", Config::coinsMultiplierKey, &Config::GetCoinsMultiplier, "8", 8},
        {"coins multiplier: not a number", Config::coinsMultiplierKey, &Config::GetCoinsMultiplier, "lots", 5},
        {"coins multiplier: -1 in 64 bits", Config::coinsMultiplierKey, &Config::GetCoinsMultiplier, -4294967295LL, 5},
        {"starting ads: 0", Config::gamesBeforeStartingAdsKey, &Config::GetGamesBeforeStartingAds, 0, 0},
        {"starting ads: 1000", Config::gamesBeforeStartingAdsKey, &Config::GetGamesBeforeStartingAds, 1000, 1000},
        {"starting ads: negative", Config::gamesBeforeStartingAdsKey, &Config::GetGamesBeforeStartingAds, -1, 8},
        {"starting ads: 1001", Config::gamesBeforeStartingAdsKey, &Config::GetGamesBeforeStartingAds, 1001, 8},
        {"video coins: 10000", Config::watchVideoCoinsKey, &Config::GetWatchVideoCoins, 10000, 10000},
        {"video coins: 10001", Config::watchVideoCoinsKey, &Config::GetWatchVideoCoins, 10001, 75},
        {"video coins: fraction", Config::watchVideoCoinsKey, &Config::GetWatchVideoCoins, 12.5, 75},
        {"video coins: absent", Config::watchVideoCoinsKey, &Config::GetWatchVideoCoins, absent, 75},
    };
    for (const auto& c : cases) {
        json doc = json::object();
        // An unrelated key keeps the document from being empty, so the absent cases test a missing
        // key and not a missing document.
        doc["OTHER"] = 1;
        if (!c.remote.is_null()) doc[c.key] = c.remote;
        StartWith(doc);
        // Without a completed fetch the accessors return their fallbacks anyway, and the fallback
        // rows would pass for the wrong reason.
        ASSERT_TRUE(game::RemoteConfig::Initialized()) << c.what;
        // Start-up writes lines of its own; clearing them leaves only what the accessor logs.
        ClearLines();
        EXPECT_EQ(c.get(), c.expected) << c.what;
        if (c.remote.is_null()) {
            EXPECT_FALSE(Lines().empty()) << c.what << ": an absent key is logged";
        }
    }
}

TEST_F(ConfigTest, AnOutOfRangeValueIsLoggedWithTheAccessorsPrefix) {
    StartWith({{Config::coinsMultiplierKey, 5000}, {Config::watchVideoCoinsKey, "x"}});
    ClearLines();
    EXPECT_EQ(Config::GetCoinsMultiplier(), 5);
    EXPECT_EQ(Config::GetWatchVideoCoins(), 75);
    const auto lines = Lines();
    // One line per failed read, in the order of the calls above. The first must also quote the
    // rejected value.
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_TRUE(lines[0].starts_with("Remote config failed for CoinsMultiplier: ")) << lines[0];
    EXPECT_NE(lines[0].find("5000"), std::string::npos) << lines[0];
    EXPECT_TRUE(lines[1].starts_with("Remote config failed for WatchVideoCoins: ")) << lines[1];
}

TEST_F(ConfigTest, EveryAccessorFallsBackWhileRemoteValuesAreUnavailable) {
    // Every 9 is within its range and differs from its fallback, and the network list has two
    // entries instead of one, so a tuned value showing through too early would be noticed.
    const json tuned = {{Config::gamesBeforeAdKey, 9}, {Config::coinsMultiplierKey, 9},
                        {Config::gamesBeforeStartingAdsKey, 9}, {Config::watchVideoCoinsKey, 9},
                        {Config::adNetworksKey, "admob|admob"}};
    auto expectFallbacks = [](const char* what) {
        EXPECT_EQ(Config::GetGamesBeforeAd(), 5) << what;
        EXPECT_EQ(Config::GetCoinsMultiplier(), 5) << what;
        EXPECT_EQ(Config::GetGamesBeforeStartingAds(), 8) << what;
        EXPECT_EQ(Config::GetWatchVideoCoins(), 75) << what;
        EXPECT_EQ(Config::GetAdNetworks(), std::vector<AdNetwork>{AdNetwork::Admob}) << what;
    };
    expectFallbacks("before anything started");

    WriteTuning(tuned);
    // The checks on the next line run before Settle, while start-up is still under way. After
    // Settle the services have started but nothing has been fetched.
    game::FirebaseHelper::InitializeAsync(nullptr);
    expectFallbacks("while the services start");
    Settle();
    expectFallbacks("before the first fetch");

    StartWith(json());  // the document is missing: the first fetch fails
    EXPECT_FALSE(game::RemoteConfig::Initialized());
    expectFallbacks("after a failed first fetch");

    // The tuned document is still written by StartWith, so the missing address is the only thing
    // that keeps its values out.
    settings.RemoteConfigUrl.clear();
    UseSettings();
    StartWith(tuned);
    expectFallbacks("no address configured");

    // The services cannot start: a data folder that cannot be written.
    const auto blocked = std::filesystem::path(dataDir) / "blocked";
    // A regular file stands where a folder is needed, so "blocked/data" cannot be created beneath
    // it.
    std::ofstream(blocked) << "a file, not a folder";
    // The address is put back first, so this stage fails because of the data folder and not for
    // the previous reason.
    settings.RemoteConfigUrl = (std::filesystem::path(dataDir) / "tuning.json").string();
    UseSettings();
    engine::Paths::SetDataDir(blocked / "data");
    ResetServices();
    // Started directly, since StartWith would also remove and rewrite the documents, which play no
    // part here.
    StartServices();
    EXPECT_FALSE(game::FirebaseHelper::Initialized());
    expectFallbacks("services unavailable");
    // The usable folder has to return before the last start, which must succeed.
    engine::Paths::SetDataDir(dataDir);

    StartWith(tuned);
    // Shows that the same document does take effect once fetched, so the fallbacks above were not
    // caused by bad values.
    EXPECT_EQ(Config::GetCoinsMultiplier(), 9) << "and the tuned values once fetched";
    EXPECT_EQ(Config::GetAdNetworks(), (std::vector<AdNetwork>{AdNetwork::Admob, AdNetwork::Admob}));
}

TEST_F(ConfigTest, AdNetworksParsing) {
    const std::vector<AdNetwork> one{AdNetwork::Admob};
    struct Case {
        json remote;
        std::vector<AdNetwork> expected;
    };
    // Names are split at the bar and matched without regard to case; unknown ones are dropped and
    // duplicates stay, so "admob|AdMob" gives two entries. When nothing usable remains, or the
    // value is a number or absent, the result is a single Admob and not an empty list.
    const Case cases[] = {
        {"AdMob|unity", one},
        {"ADMOB", one},
        {"unity|other", one},
        {"", one},
        {" admob", one},
        {"admob |x", one},
        {"admob|AdMob", {AdNetwork::Admob, AdNetwork::Admob}},
        {"||admob||", one},
        {42, one},
        {json(), one},
    };
    for (const auto& c : cases) {
        json doc = json::object();
        // A null row leaves the key out, but the document itself is still written and fetched.
        if (!c.remote.is_null()) doc[Config::adNetworksKey] = c.remote;
        StartWith(doc);
        EXPECT_EQ(Config::GetAdNetworks(), c.expected) << c.remote.dump();
    }
}

}  // namespace
