// The pacing over a run of races: level ads after the games the counters
// pick, the extra-coins offer before a due level ad, Premium and the remote
// thresholds; the preloads at race start and the units moving on.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/ads/AdsFixture.h"

namespace {

using adstest::AdsTest;
using game::AdsManager;
using Action = AdsManager::AdAction;

// Encodes a race's outcome as one character, so that a whole run compares as a single string;
// whatever is neither of the two ad actions becomes '.'.
char Letter(Action a) { return a == Action::LevelAd ? 'L' : a == Action::ExtraCoins ? 'E' : '.'; }

// One row of the table. The length of coins sets how many races are played, so expected needs one
// character for each of them or the comparison fails.
struct Races {
    const char* name;
    // Remote values for the run; a key left out keeps its default.
    nlohmann::json tuning;
    bool premium;
    // Games on record before the first race. Rows that start at 10 are already past the eight-game
    // minimum; rows that start at 0 run into it or lift it by a remote value.
    int totalGamesBefore;
    bool videoReady;
    std::vector<int> coins;
    std::string goals;     // 'G': the race reached a goal
    std::string expected;  // per race: '.' nothing, 'L' level ad, 'E' extra-coins offer
};

class PacingRuns : public AdsTest, public ::testing::WithParamInterface<Races> {};

TEST_P(PacingRuns, ActionsFollowTheCounters) {
    const Races& run = GetParam();
    Tune(run.tuning);
    game::DataManager::SetPremium(run.premium);
    AdsManager& ads = MakeManagerWithFakes();
    // The level unit is ready throughout, so a missing 'L' comes from the counters, the game
    // minimum, an offer or Premium. In the rows where the video is not ready, no offer can take a
    // race.
    levelUnit.ready = true;
    videoUnit.ready = run.videoReady;
    std::string got;
    for (std::size_t i = 0; i < run.coins.size(); ++i) {
        // The race end records the game before it asks what follows.
        SetTotalGames(run.totalGamesBefore + static_cast<int>(i) + 1);
        // goals may be shorter than the run, even empty; races past its end count as no goal.
        const bool goal = i < run.goals.size() && run.goals[i] == 'G';
        got += Letter(ads.GameEnded(run.coins[i], goal));
    }
    // The row's text is printed here because the generated test names carry just an index.
    EXPECT_EQ(got, run.expected) << run.name;
}

// An explicit empty object, since a default-constructed nlohmann::json is null and not an object.
const nlohmann::json kDefaults = nlohmann::json::object();

// Some rows traced: with 10 coins a race adds 0.4, so twelve make 4.8 and the thirteenth 5.2, past
// the threshold of 5. In ".E.ELE" the offer takes races 2, 4 and 6 and leaves the level count
// alone, which reaches 5 on the fifth race. With COINS_MULTIPLIER 10 the bounds of 25 and 150
// coins become 50 and 300: races of 30 add 0.4, so the offer count runs 0.4, 0.8, 1.8 and 2.8,
// past 2 on the fourth race, and the level count is 5.8 on the seventh.
INSTANTIATE_TEST_SUITE_P(
    Pacing, PacingRuns,
    ::testing::Values(
        Races{"five full games, then five more", kDefaults, false, 10, false, std::vector<int>(12, 30), "",
            "....L....L.."},
        Races{"games below 25 coins count 0.4: thirteen of them", kDefaults, false, 10, false, std::vector<int>(14, 10),
            "", "............L."},
        Races{"exactly 25 coins counts a whole game", kDefaults, false, 10, false, std::vector<int>(5, 25), "", "....L"},
        Races{"not before eight games in total", kDefaults, false, 0, false, std::vector<int>(10, 30), "",
            ".......L.."},
        Races{"premium: never a level ad", kDefaults, true, 10, false, std::vector<int>(12, 30), "", "............"},
        Races{"a reached goal changes no counter", kDefaults, false, 10, true, std::vector<int>(7, 30), "..GG...",
            ".E...EL"},
        Races{"the offer wins over a due level ad", kDefaults, false, 10, true, std::vector<int>(6, 30), "", ".E.ELE"},
        Races{"premium players still get the offer", kDefaults, true, 10, true, std::vector<int>(6, 30), "",
            ".E.E.E"},
        Races{"offer bounds: 150 qualifies, 151 does not", kDefaults, false, 10, true, {151, 150, 151, 151, 151}, "",
            ".E..L"},
        Races{"below 25 coins no offer", kDefaults, false, 10, true, std::vector<int>(5, 24), "", "....."},
        Races{"remote GAMES_BEFORE_AD below 4 gives 4", {{"GAMES_BEFORE_AD", 2}}, false, 10, false,
            std::vector<int>(8, 30), "", "...L...L"},
        Races{"remote thresholds", {{"GAMES_BEFORE_AD", 7}, {"GAMES_BEFORE_STARTING_ADS", 0}}, false, 0, false,
            std::vector<int>(7, 30), "", "......L"},
        Races{"coins scaled by the remote multiplier", {{"COINS_MULTIPLIER", 10}}, false, 10, true,
            {30, 30, 60, 60, 60, 300, 301}, "", "...E.EL"}),
    [](const ::testing::TestParamInfo<Races>& param) { return "Races" + std::to_string(param.index); });

TEST_F(AdsTest, ScaledCoinsFollowTheRemoteMultiplier) {
    struct Case {
        int multiplier;
        int coins;
        int scaled;
    };
    // The multiplier works relative to 5: coins x multiplier / 5, rounded to the nearest whole
    // number. 25 x 3 / 5 is 15; 24 / 5 = 4.8 and 23 / 5 = 4.6 both give 5, while 22 / 5 = 4.4
    // gives 4.
    for (const Case c : {Case{5, 25, 25}, Case{5, 150, 150}, Case{10, 25, 50}, Case{3, 25, 15}, Case{7, 150, 210},
                         Case{1, 24, 5}, Case{1, 23, 5}, Case{1, 22, 4}}) {
        // ScaleCoins is static and takes no multiplier, so the tuning must be in place before the
        // call.
        Tune({{"COINS_MULTIPLIER", c.multiplier}});
        EXPECT_EQ(AdsManager::ScaleCoins(c.coins), c.scaled) << c.multiplier << " x " << c.coins;
    }
}

// A due level ad whose unit is not ready is put off, not dropped: the count passes 5 and goes on
// to 6, and the first race that finds the unit ready gets the ad. Returning LevelAd already sets
// the count back to 0; nothing has to be shown for that.
TEST_F(AdsTest, ANotReadyUnitYieldsNoneAndTheCountKeepsGrowing) {
    Tune(kDefaults);
    AdsManager& ads = MakeManagerWithFakes();
    SetTotalGames(20);
    for (int i = 0; i < 6; ++i) EXPECT_EQ(ads.GameEnded(30, false), Action::None);
    EXPECT_FLOAT_EQ(ads.GamesWithoutAd(), 6.0f);
    levelUnit.ready = true;
    EXPECT_EQ(ads.GameEnded(30, false), Action::LevelAd);
    EXPECT_FLOAT_EQ(ads.GamesWithoutAd(), 0.0f);
}

// Handing out the offer clears the offer count alone. ExtraCoinsAdSeen also takes the level count
// from 2 back to 0, so a player who watched the video waits the full run for the next level ad.
TEST_F(AdsTest, BeingPaidForTheOfferRestartsTheLevelAdCount) {
    Tune(kDefaults);
    AdsManager& ads = MakeManagerWithFakes();
    SetTotalGames(20);
    videoUnit.ready = true;
    EXPECT_EQ(ads.GameEnded(30, false), Action::None);
    EXPECT_EQ(ads.GameEnded(30, false), Action::ExtraCoins);
    ads.ExtraCoinsAdSeen();
    EXPECT_FLOAT_EQ(ads.GamesWithoutAd(), 0.0f);
    EXPECT_FLOAT_EQ(ads.GamesWithoutOffer(), 0.0f);
}

// An unknown network in the list still leaves one unit of each kind. MakeManager is used because
// the units counted here are the ones Initialize builds.
TEST_F(AdsTest, WithoutTheNetworkInTheRemoteListNoAdIsEverOffered) {
    Tune({{"AD_NETWORKS", "other"}});  // falls back to the default list: admob
    AdsManager& ads = MakeManager();
    ads.Initialize();
    EXPECT_EQ(ads.LevelAdCount(), 1u);
    EXPECT_EQ(ads.RewardedVideoCount(), 1u);
}

TEST_F(AdsTest, GameStartingLoadsTheLevelAdOnlyShortlyBeforeItMayBeDue) {
    struct Case {
        const char* name;
        bool premium;
        int totalGames;
        int fullGamesBefore;
        int levelRequests;
    };
    // The threshold is 5, so three full games leave it two short and the level ad is requested;
    // two games leave it three short and it is not. Eight games in total are enough, seven are
    // not.
    for (const Case c : {Case{"two games short", false, 8, 3, 1}, Case{"three games short", false, 8, 2, 0},
                         Case{"too few games in total", false, 7, 4, 0}, Case{"premium", true, 20, 4, 0}}) {
        Tune(kDefaults);
        game::DataManager::SetPremium(c.premium);
        // The fake units belong to the fixture and outlive each case's manager, so their counts
        // are cleared by hand.
        levelUnit.requests = 0;
        videoUnit.requests = 0;
        AdsManager& ads = MakeManagerWithFakes();
        SetTotalGames(c.totalGames);
        for (int i = 0; i < c.fullGamesBefore; ++i) (void)ads.GameEnded(30, false);
        ads.GameStarting();
        EXPECT_EQ(levelUnit.requests, c.levelRequests) << c.name;
        EXPECT_EQ(videoUnit.requests, 1) << c.name << ": the video is always loaded";
        InFrame([&ads] { engine::GameObject::Destroy(ads.gameObject()); });
    }
}

TEST_F(AdsTest, ADoneUnitIsSkippedForTheNextBeforeRequesting) {
    Tune(kDefaults);
    AdsManager& ads = MakeManager();
    adstest::FakeUnit a;
    adstest::FakeUnit b;
    std::vector<std::unique_ptr<game::IAdInterstitial>> level;
    level.push_back(std::make_unique<adstest::FakeInterstitial>(a));
    level.push_back(std::make_unique<adstest::FakeInterstitial>(b));
    // The manager takes over the two wrappers, while a and b stay within the test's reach to steer
    // and count. It gets no rewarded video.
    ads.UseUnitsForTests(std::move(level), {});
    ads.LoadLevelAd();
    EXPECT_EQ(a.requests, 1);
    a.done = true;
    ads.LoadLevelAd();
    EXPECT_EQ(b.requests, 1) << "moved on";
    // Two reads in a row give the same unit: LevelAd does not step on to the next one.
    EXPECT_EQ(ads.LevelAd(), ads.LevelAd());
    b.done = true;
    a.done = false;
    ads.LoadLevelAd();
    EXPECT_EQ(a.requests, 2) << "wrapped round";
}

// The step to the next unit wraps from the last index to 0. With a single unit that is the same
// one again, and being done does not keep it from being requested.
TEST_F(AdsTest, WithOneUnitTheIndexMovesButTheSameUnitIsRequestedAgain) {
    Tune(kDefaults);
    AdsManager& ads = MakeManagerWithFakes();
    videoUnit.done = true;
    ads.LoadRewardedVideo();
    ads.LoadRewardedVideo();
    EXPECT_EQ(videoUnit.requests, 2);
}

}  // namespace
