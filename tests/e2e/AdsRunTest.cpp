// A run of races in a row with the house network forced to fill: the level ad
// follows exactly the races the counters pick, computed here from the coins
// each race earned and the games in total of a profile seeded near the
// threshold; never for a Premium profile.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <regex>
#include <sstream>
#include <string>

#include "tests/support/Process.h"
#include "tests/support/SaveSeed.h"

namespace {

using testsupport::GamePath;
using testsupport::RunProgram;

std::string Profile(bool premium, int games) {
    return std::string("<?xml version=\"1.0\" encoding=\"utf-8\"?>\n<GameState>\n  <Coins>250</Coins>\n  <Premium>") +
           (premium ? "true" : "false") + "</Premium>\n  <Tracks>\n    <Track>\n      <Id>ribbon</Id>\n      <Score>12</Score>\n" +
           "      <Games>" + std::to_string(games) + "</Games>\n    </Track>\n  </Tracks>\n</GameState>\n";
}

struct Race {
    int games;
    int coins;
    std::string action;
    bool shown = false;
};

// Runs the race scene's stand-in on a profile written as laneloop-save encode writes it.
std::vector<Race> RunRaces(bool premium, std::string& output) {
    const std::string dir = testsupport::MakeTempDir("laneloop-adsrun");
    EXPECT_EQ(testsupport::SeedState(dir, Profile(premium, 6)), "");
    const auto r = RunProgram(GamePath(), {"--headless", "--size", "270x480", "--data-dir", dir, "--scene", "ads-run",
                                           "--frames", "200000"},
                              {"LANELOOP_AD_LATENCY_MS=0", "LANELOOP_AD_FILL_RATE=1", "LANELOOP_AD_FAILURE_RATE=0",
                               "LANELOOP_ADS_SDK=house"},
                              120);
    std::filesystem::remove_all(dir);
    output = r.output;
    EXPECT_EQ(r.exitCode, 0) << r.output;
    EXPECT_NE(r.output.find("ads-run: done"), std::string::npos) << r.output;
    std::vector<Race> races;
    const std::regex line(R"(ads-run: race=\d+ games=(\d+) coins=(\d+) action=(\w+))");
    std::istringstream in(r.output);
    for (std::string l; std::getline(in, l);) {
        std::smatch m;
        if (std::regex_search(l, m, line)) {
            races.push_back({std::stoi(m[1]), std::stoi(m[2]), m[3]});
        } else if (l.find("ads-run: shown HouseAd") != std::string::npos && !races.empty()) {
            races.back().shown = true;
        }
    }
    return races;
}

// The counters as the game's rules have them, with the default tuning values,
// a video always ready once loaded and the level ad ready once requested.
std::string Expected(const std::vector<Race>& races, bool premium) {
    float sinceAd = 0.0f;
    float sinceOffer = 0.0f;
    bool levelReady = false;
    std::string out;
    for (const Race& r : races) {
        const int before = r.games - 1;
        if (!premium && before >= 8 && sinceAd + 2.0f >= 5.0f) levelReady = true;
        const float inc = r.coins < 25 ? 0.4f : 1.0f;
        sinceAd += inc;
        sinceOffer += inc;
        if (sinceOffer >= 2.0f && r.coins >= 25 && r.coins <= 150) {
            sinceOffer = 0.0f;
            out += "ExtraCoins ";
        } else if (!premium && r.games >= 8 && levelReady && sinceAd >= 5.0f) {
            sinceAd = 0.0f;
            levelReady = false;
            out += "LevelAd ";
        } else {
            out += "None ";
        }
    }
    return out;
}

TEST(AdsRun, TheLevelAdFollowsTheRacesTheCountersPick) {
    std::string output;
    const auto races = RunRaces(false, output);
    ASSERT_FALSE(races.empty()) << output;
    EXPECT_EQ(races.front().games, 7) << "the seeded profile's six games, then this race";
    std::string got;
    int levelAds = 0;
    for (const Race& r : races) {
        got += r.action + " ";
        if (r.action == "LevelAd") {
            ++levelAds;
            EXPECT_TRUE(r.shown) << "the house ad appeared after game " << r.games;
        } else {
            EXPECT_FALSE(r.shown);
        }
    }
    EXPECT_EQ(got, Expected(races, false)) << output;
    EXPECT_GE(levelAds, 1) << output;
}

TEST(AdsRun, APremiumProfileNeverSeesALevelAd) {
    std::string output;
    const auto races = RunRaces(true, output);
    ASSERT_FALSE(races.empty()) << output;
    std::string got;
    for (const Race& r : races) {
        got += r.action + " ";
        EXPECT_NE(r.action, "LevelAd");
        EXPECT_FALSE(r.shown);
    }
    EXPECT_EQ(got, Expected(races, true)) << output;
    EXPECT_NE(got.find("ExtraCoins"), std::string::npos) << "the offer is not a level ad";
}

}  // namespace
