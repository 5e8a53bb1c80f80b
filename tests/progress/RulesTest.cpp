// The catalogue's rules over a small catalogue of our own: unlocking, buying,
// recording races, stars, lookups, favourites, the lineup and the next goals.
#include <gtest/gtest.h>

#include <algorithm>
#include <set>

#include "CatalogFixture.h"
#include "engine/core/GameObject.h"
#include "game/core/Tools.h"
#include "game/manager/GameManager.h"
#include "game/progress/Cars.h"
#include "game/progress/Tracks.h"

namespace {

using game::Car;
using game::Cars;
using game::DataManager;
using game::PreferencesManager;
using game::Track;
using game::Tracks;
using testing_catalog::CatalogTest;
using testing_catalog::MakeCar;
using testing_catalog::MakeTrack;

// Built without operator+ on a literal, which trips a false GCC 12 warning.
std::string Numbered(char prefix, std::size_t i) {
    std::string id(1, prefix);
    id += std::to_string(i);
    return id;
}

// Works for cars and tracks alike, as both have an id. Order and duplicates are kept, so comparing
// the result with a vector checks the sequence as well as the contents.
std::vector<std::string> Ids(const auto& items) {
    std::vector<std::string> ids;
    for (const auto& item : items) ids.push_back(item.id);
    return ids;
}

// One row of the unlock rule, used for tracks and cars alike so that the two cannot drift apart.
struct UnlockCase {
    std::int32_t price;
    bool owned;
    // The argument handed to IsUnlocked: whether an item that costs nothing counts as unlocked.
    bool orFree;
    bool unlocked;
};

// The rows come down to two rules. For a priced item only ownership decides and orFree changes
// nothing; for a free item only orFree decides and an entry changes nothing.
const UnlockCase kUnlockCases[] = {
    {0, false, true, true},    // free and playable
    {0, false, false, false},  // free but not bought: only "playable" callers count it
    {0, true, false, false},   // a free item is never "bought", even with an entry from a race
    {200, false, true, false},
    {200, false, false, false},
    {200, true, true, true},
    {200, true, false, true},
};

TEST_F(CatalogTest, TrackUnlockedWhenOwnedOrFreeAndAsked) {
    for (const UnlockCase& c : kUnlockCases) {
        // Ownership lives in the shared game state, so an entry left by the row before would make
        // the next item look bought.
        DataManager::Clear();
        const Track track = MakeTrack("t", c.price);
        // The entry is added after the track was made: IsUnlocked has to look at the game state
        // when called, not at something remembered in the record.
        if (c.owned) DataManager::AddTrack("t");
        EXPECT_EQ(track.IsUnlocked(c.orFree), c.unlocked) << "price " << c.price << " owned " << c.owned << " orFree " << c.orFree;
    }
}

TEST_F(CatalogTest, CarUnlockedWhenOwnedOrFreeAndAsked) {
    for (const UnlockCase& c : kUnlockCases) {
        DataManager::Clear();
        const Car car = MakeCar("c", c.price);
        if (c.owned) DataManager::AddCar("c");
        EXPECT_EQ(car.IsUnlocked(c.orFree), c.unlocked) << "price " << c.price << " owned " << c.owned << " orFree " << c.orFree;
    }
}

TEST_F(CatalogTest, FreeTrackGetsItsEntryWithItsFirstFinishedRace) {
    const Track& free = StandardTrack(0);
    EXPECT_FALSE(DataManager::TrackExists(free.id));
    EXPECT_TRUE(free.IsUnlocked(true));
    EXPECT_FALSE(free.IsUnlocked(false));
    free.GameFinished(3);
    EXPECT_TRUE(DataManager::TrackExists(free.id));
    EXPECT_TRUE(free.IsUnlocked(true));
    // The entry now exists but stands for a race, not a purchase, so a caller asking for bought
    // tracks still gets false.
    EXPECT_FALSE(free.IsUnlocked(false));
}

TEST_F(CatalogTest, BuyingATrackOwnsItAndTakesItsPrice) {
    const Track& cheap = StandardTrack(1);
    // The amount taken has to equal the catalogue price of "cheap", 200.
    EXPECT_EQ(Spent([&] { cheap.PayAndUnlock(); }), 200);
    EXPECT_TRUE(DataManager::TrackExists("cheap"));
    // Buying creates the entry with score and games at zero; only finished races raise them.
    EXPECT_EQ(DataManager::GetTrackScore("cheap"), 0);
    EXPECT_EQ(DataManager::GetTrackGames("cheap"), 0);
    EXPECT_TRUE(cheap.IsUnlocked(false));
}

// Whether a bought car becomes a favourite depends on the favourites the player
// has once it is owned; marks on cars that are not unlocked do not count.
struct CarPurchaseCase {
    const char* what;
    std::vector<std::string> marked;  // favourite marks before buying "priced"
    std::vector<std::string> owned;   // bought before
    // Whether "priced" carries the favourite mark after the purchase.
    bool becomesFavourite;
};

// The lineup falls back to all unlocked cars while there are no favourites, so marking a new car
// then would leave it racing alone. With favourites present, an unmarked new car would stay out of
// the races, so it gets a mark too. In the last row the car's old mark counts again as soon as it
// is owned.
TEST_F(CatalogTest, BoughtCarJoinsTheFavouritesOnlyWhenThereAreAny) {
    const CarPurchaseCase cases[] = {
        {"no favourites", {}, {}, false},
        {"a free favourite", {"free-a"}, {}, true},
        {"an owned favourite", {"pricier"}, {"pricier"}, true},
        {"a mark on a car that is not owned", {"pricier"}, {}, false},
        {"its own mark from before it was lost", {"priced"}, {}, true},
    };
    for (const CarPurchaseCase& c : cases) {
        DataManager::Clear();
        // Favourite marks are kept in the preferences, apart from the game state cleared above, so
        // each row needs a fresh store as well.
        PreferencesManager::SetStore(std::make_unique<engine::MemoryPreferenceStore>());
        for (const auto& id : c.owned) DataManager::AddCar(id);
        for (const auto& id : c.marked) PreferencesManager::SetCarFavourite(id, true);
        EXPECT_EQ(Spent([this] { CarAt(2).PayAndUnlock(); }), 300) << c.what;
        EXPECT_TRUE(DataManager::CarExists("priced")) << c.what;
        EXPECT_EQ(PreferencesManager::IsCarFavourite("priced"), c.becomesFavourite) << c.what;
    }
}

TEST_F(CatalogTest, CarFavouriteMarkIsThePreference) {
    const Car& car = CarAt(0);
    EXPECT_FALSE(car.IsFavourite());
    // SetFavourite works on a const car because the mark is written to the preferences under the
    // car's id; the record itself does not change.
    car.SetFavourite(true);
    EXPECT_TRUE(PreferencesManager::IsCarFavourite("free-a"));
    EXPECT_TRUE(car.IsFavourite());
    car.SetFavourite(false);
    EXPECT_FALSE(car.IsFavourite());
}

// Without the game manager, a purchase takes the coins from the game state
// with the game manager's corrections: never below zero, bad amounts logged.
TEST_F(CatalogTest, DefaultCoinsRemovalNeverGoesBelowZero) {
    struct Case {
        std::int32_t balance;
        std::int32_t price;
        std::int32_t after;
        // The message expected in the log, or null when the log has to stay empty.
        const char* logged;
    };
    // Taking 500 from 120 leaves 0 and logs the shortage, while a price of 0 is refused and leaves
    // 120 alone. In the last row INT32_MIN less 5 does not fit in 32 bits, so a plain subtraction
    // would overflow before any clamping to zero.
    const Case cases[] = {
        {500, 200, 300, nullptr},
        {200, 200, 0, nullptr},
        {120, 500, 0, "Invalid amount of coins: not enough"},
        {120, 0, 120, "Invalid amount of coins"},
        {INT32_MIN, 5, 0, "Invalid amount of coins: not enough"},
    };
    for (const Case& c : cases) {
        // The log collects over the whole test; emptied here, it holds only the messages of this
        // row.
        log_.clear();
        DataManager::SetCoins(c.balance);
        game::Purchases::RemoveCoins(c.price);
        EXPECT_EQ(DataManager::Coins(), c.after) << c.balance << " - " << c.price;
        if (c.logged != nullptr) {
            EXPECT_TRUE(Logged(c.logged)) << c.balance << " - " << c.price;
        } else {
            EXPECT_TRUE(log_.empty()) << c.balance << " - " << c.price;
        }
    }
}

struct RaceCase {
    const char* what;
    bool practice;
    // Empty means the track has no entry at all, which differs from an entry with a best of 0.
    std::optional<std::int32_t> best;  // entry before the race, with this best and 4 games
    std::int32_t score;
    // What GameFinished returns: true only when the score beats the stored best.
    bool newBest;
    std::int32_t bestAfter;
    std::int32_t gamesAfter;
};

// A race on a standard track always adds one game, but the best changes only for a strictly higher
// score: with 10 stored, 11 replaces it, while 10 and 3 leave it, and in all three cases 4 games
// become 5. A first race of 0 counts as a game but not as a new best. Practice races store
// nothing, even where an entry exists.
TEST_F(CatalogTest, FinishedRaceRecordsGamesAndOnlyABetterScore) {
    const RaceCase cases[] = {
        {"first race, score 0", false, std::nullopt, 0, false, 0, 1},
        {"first race, some points", false, std::nullopt, 12, true, 12, 1},
        {"better than the best", false, 10, 11, true, 11, 5},
        {"equal to the best", false, 10, 10, false, 10, 5},
        {"worse than the best", false, 10, 3, false, 10, 5},
        {"practice track", true, std::nullopt, 40, false, 0, 0},
        {"practice track with an entry", true, 10, 40, false, 10, 4},
    };
    for (const RaceCase& c : cases) {
        DataManager::Clear();
        const Track& track = c.practice ? PracticeTrack(0) : StandardTrack(0);
        if (c.best) {
            // Starting from 4 games and not from none shows that the counter is raised and not set
            // to 1.
            DataManager::SetTrackScore(track.id, *c.best);
            DataManager::SetTrackGames(track.id, 4);
        }
        EXPECT_EQ(track.GameFinished(c.score), c.newBest) << c.what;
        EXPECT_EQ(track.GetScore(), c.bestAfter) << c.what;
        EXPECT_EQ(track.GetGames(), c.gamesAfter) << c.what;
        // Score and games read as 0 for a missing entry too, so the values above cannot tell
        // whether a practice race created one; this has to be asked separately.
        if (c.practice && !c.best) {
            EXPECT_FALSE(DataManager::TrackExists(track.id)) << c.what;
        }
    }
}

TEST_F(CatalogTest, GamesCountStopsAtTheLargestNumber) {
    DataManager::Clear();
    const Track& track = StandardTrack(0);
    // One more game would overflow the signed 32-bit counter, so the count stays at its limit.
    DataManager::SetTrackGames(track.id, INT32_MAX);
    track.GameFinished(1);
    EXPECT_EQ(track.GetGames(), INT32_MAX);
}

TEST_F(CatalogTest, AfterAFirstRaceOfZeroOnePointIsANewBest) {
    const Track& track = StandardTrack(0);
    // The race of 0 creates the entry with a best of 0. A later score of 1 is still greater than
    // that and has to be reported as a new best.
    EXPECT_FALSE(track.GameFinished(0));
    EXPECT_EQ(track.GetGames(), 1);
    EXPECT_TRUE(track.GameFinished(1));
    EXPECT_EQ(track.GetScore(), 1);
    EXPECT_EQ(track.GetGames(), 2);
}

TEST_F(CatalogTest, StarsByShareOfTheThreeStarScore) {
    struct Case {
        float laps;
        std::int32_t score;
        int stars;
    };
    // With 50, any point up to 24 earns one star, half of it (25) earns two and the full 50 three;
    // zero or a negative score earns none. With 45, half is 22.5, so 22 stays at one star and 23
    // reaches two. Halving in whole numbers would give 22 and hand out the second star a point
    // early.
    const Case cases[] = {
        {50, -3, 0}, {50, 0, 0}, {50, 1, 1}, {50, 24, 1}, {50, 25, 2}, {50, 49, 2}, {50, 50, 3}, {50, 500, 3},
        // An odd three-star score: half of it falls between two whole scores.
        {45, 22, 1}, {45, 23, 2}, {45, 44, 2}, {45, 45, 3},
        // A three-star score below one: every point earns three.
        {0.5f, 1, 3},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(MakeTrack("t", 0, c.laps).GetStars(c.score), c.stars) << "L " << c.laps << " score " << c.score;
    }
}

TEST_F(CatalogTest, PracticeTrackIsKnownByIdInThePracticeList) {
    EXPECT_TRUE(PracticeTrack(0).IsPracticeTrack());
    EXPECT_FALSE(StandardTrack(0).IsPracticeTrack());
    // A record made elsewhere with a practice id counts too; ids compare exactly.
    EXPECT_TRUE(MakeTrack("practice", 0).IsPracticeTrack());
    EXPECT_FALSE(MakeTrack("Practice", 0).IsPracticeTrack());

    // With a live component, its lists decide.
    auto& tracks = engine::GameObject::Create("Tracks").AddComponent<Tracks>();
    // Replaces the component's whole practice list, so "practice" is no longer in it. The last
    // check then fails to find that id, which shows the live list is used instead of the
    // catalogue's and not in addition to it.
    tracks.practiceTracks = {MakeTrack("drill", 0)};
    EXPECT_TRUE(MakeTrack("drill", 0).IsPracticeTrack());
    EXPECT_FALSE(PracticeTrack(0).IsPracticeTrack());
}

TEST_F(CatalogTest, TrackLookupStandardFirstThenPracticeElseNone) {
    auto& tracks = engine::GameObject::Create("Tracks").AddComponent<Tracks>();
    // Both twins are added before the addresses below are taken, since growing a vector may move
    // its elements and leave earlier pointers dangling.
    tracks.standardTracks.push_back(MakeTrack("twin", 100));
    tracks.practiceTracks.push_back(MakeTrack("twin", 0));
    struct Case {
        const char* id;
        // Compared by address: Get has to return the element inside the component's own list, not
        // a copy. The standard twin sits at index 3, behind the three standard tracks of the
        // catalogue.
        const Track* expected;
    };
    const Case cases[] = {
        {"free", &tracks.standardTracks[0]},
        {"practice", &tracks.practiceTracks[0]},
        {"twin", &tracks.standardTracks[3]},
        {"unknown", nullptr},
        {"Free", nullptr},
        {"", nullptr},
    };
    for (const Case& c : cases) EXPECT_EQ(tracks.Get(c.id), c.expected) << c.id;
}

TEST_F(CatalogTest, TrackListsInCatalogueOrder) {
    // Owning the last track but not the middle one leaves a gap, so the unlocked list has to skip
    // "cheap" and still keep the order.
    DataManager::AddTrack("dear");
    auto& tracks = engine::GameObject::Create("Tracks").AddComponent<Tracks>();
    EXPECT_EQ(Ids(tracks.GetStandardTracks()), (std::vector<std::string>{"free", "cheap", "dear"}));
    EXPECT_EQ(Ids(tracks.GetPracticeTracks()), std::vector<std::string>{"practice"});
    // The full list puts practice tracks ahead of the standard ones.
    EXPECT_EQ(Ids(tracks.GetAll()), (std::vector<std::string>{"practice", "free", "cheap", "dear"}));
    // Practice tracks are never in the unlocked list, free as they are.
    EXPECT_EQ(Ids(tracks.GetAllUnlocked()), (std::vector<std::string>{"free", "dear"}));
}

// The garage's tick: which cars race, and what taking one out or in does
// to the marks (free-a, free-b free; priced, pricier not owned unless said).
TEST_F(CatalogTest, ACarRacesWhenMarkedOrWhileNoneIsAndTakingOneOutKeepsTheOthersIn) {
    // No marks at all means that every unlocked car races, so a car cannot be taken out just by
    // clearing its mark. Taking out free-a with nothing marked therefore has to mark free-b and
    // pricier instead.
    auto& cars = engine::GameObject::Create("Cars").AddComponent<Cars>();
    struct Case {
        const char* what;
        std::vector<std::string> owned;
        std::vector<std::string> marked;
        // The car whose tick is changed. An empty id matches no car, so that row makes no call and
        // checks only the starting state.
        const char* car;
        bool races;
        // What SetRaces returns. It is false when the request is refused: for the last car still
        // racing, which would otherwise leave none marked and bring all cars back, and for a
        // locked car.
        bool changed;
        // Ids in catalogue order, as they are collected by walking the full car list.
        std::vector<std::string> racingAfter;
    };
    const Case cases[] = {
        {"none marked: every unlocked car races", {"pricier"}, {}, "", true, false, {"free-a", "free-b", "pricier"}},
        {"out while none marked: the others are marked", {"pricier"}, {}, "free-a", false, true, {"free-b", "pricier"}},
        {"out while marked: only its mark goes", {}, {"free-a", "free-b"}, "free-a", false, true, {"free-b"}},
        {"in: marked beside the others", {"pricier"}, {"free-b"}, "free-a", true, true, {"free-a", "free-b"}},
        {"in as the last one out: no marks left", {}, {"free-b"}, "free-a", true, true, {"free-a", "free-b"}},
        {"the last car in the races stays", {}, {"free-b"}, "free-b", false, false, {"free-b"}},
        {"a locked car never races", {}, {}, "priced", true, false, {"free-a", "free-b"}},
    };
    for (const Case& c : cases) {
        DataManager::Clear();
        PreferencesManager::SetStore(std::make_unique<engine::MemoryPreferenceStore>());
        for (const auto& id : c.owned) DataManager::AddCar(id);
        for (const auto& id : c.marked) PreferencesManager::SetCarFavourite(id, true);
        for (const Car& car : cars.GetAll()) {
            if (car.id == c.car) {
                EXPECT_EQ(car.SetRaces(c.races), c.changed) << c.what;
            }
        }
        std::vector<std::string> racing;
        for (const Car& car : cars.GetAll()) {
            if (car.Races()) racing.push_back(car.id);
        }
        EXPECT_EQ(racing, c.racingAfter) << c.what;
        // Only the number is compared, because the lineup comes shuffled.
        EXPECT_EQ(Ids(cars.GetLineup()).size(), c.racingAfter.size()) << c.what << ": the race takes the ticked cars";
    }
}

TEST_F(CatalogTest, CarListsInCatalogueOrder) {
    // "pricier" is bought while "priced" before it is not, so the unlocked list must leave a gap
    // and keep the order.
    DataManager::AddCar("pricier");
    auto& cars = engine::GameObject::Create("Cars").AddComponent<Cars>();
    EXPECT_EQ(Ids(cars.GetAll()), (std::vector<std::string>{"free-a", "free-b", "priced", "pricier"}));
    EXPECT_EQ(Ids(cars.GetAllUnlocked()), (std::vector<std::string>{"free-a", "free-b", "pricier"}));
}

TEST_F(CatalogTest, FavouritesAreUnlockedMarkedCarsOnly) {
    auto& cars = engine::GameObject::Create("Cars").AddComponent<Cars>();
    struct Case {
        const char* what;
        std::vector<std::string> owned;
        std::vector<std::string> marked;
        std::vector<std::string> favourites;
    };
    // Marks are set in the order free-b, free-a, yet the list comes back in catalogue order. A
    // mark on a locked or unknown car stays in the preferences but does not make it a favourite.
    const Case cases[] = {
        {"none marked", {}, {}, {}},
        {"free cars, catalogue order", {}, {"free-b", "free-a"}, {"free-a", "free-b"}},
        {"owned car", {"priced"}, {"priced"}, {"priced"}},
        {"mark on a car lost with an older save", {}, {"priced", "free-b"}, {"free-b"}},
        {"mark on an unknown car", {}, {"gone"}, {}},
    };
    for (const Case& c : cases) {
        DataManager::Clear();
        PreferencesManager::SetStore(std::make_unique<engine::MemoryPreferenceStore>());
        for (const auto& id : c.owned) DataManager::AddCar(id);
        for (const auto& id : c.marked) PreferencesManager::SetCarFavourite(id, true);
        EXPECT_EQ(Ids(cars.GetFavouriteCars()), c.favourites) << c.what;
    }
}

TEST_F(CatalogTest, LineupIsTheFavouritesOrElseEveryUnlockedCar) {
    auto& cars = engine::GameObject::Create("Cars").AddComponent<Cars>();
    struct Case {
        const char* what;
        std::vector<std::string> owned;
        std::vector<std::string> marked;
        // A set, since the lineup's order is random.
        std::set<std::string> lineup;
    };
    // In the third row both marks are on cars that are not owned. They count as no favourites, so
    // the lineup falls back to the two free cars and does not end up empty.
    const Case cases[] = {
        {"favourites", {"priced"}, {"priced", "free-b"}, {"priced", "free-b"}},
        {"no favourites", {"pricier"}, {}, {"free-a", "free-b", "pricier"}},
        {"only marks on locked cars", {}, {"priced", "pricier"}, {"free-a", "free-b"}},
        {"unmarked again", {}, {}, {"free-a", "free-b"}},
    };
    for (const Case& c : cases) {
        DataManager::Clear();
        PreferencesManager::SetStore(std::make_unique<engine::MemoryPreferenceStore>());
        for (const auto& id : c.owned) DataManager::AddCar(id);
        for (const auto& id : c.marked) PreferencesManager::SetCarFavourite(id, true);
        const std::vector<std::string> lineup = Ids(cars.GetLineup());
        // Turning the lineup into a set would hide a car that appears twice, so the size is
        // checked first.
        EXPECT_EQ(lineup.size(), c.lineup.size()) << c.what;
        EXPECT_EQ(std::set<std::string>(lineup.begin(), lineup.end()), c.lineup) << c.what;
    }
}

TEST_F(CatalogTest, LineupIsShuffledForEveryRace) {
    // Five free cars and no marks, so all five are in each lineup and only their order can differ.
    UseCatalogue({MakeTrack("free", 0)}, {},
                 {MakeCar("a", 0), MakeCar("b", 0), MakeCar("c", 0), MakeCar("d", 0), MakeCar("e", 0)});
    auto& cars = engine::GameObject::Create("Cars").AddComponent<Cars>();
    std::set<std::vector<std::string>> orders;
    std::set<std::string> firsts;
    // Draws enough lineups to keep chance out of the result. With an even shuffle about 97 of the
    // 120 orders turn up in 200 draws, far above the 40 asked for, and a car that never leads is
    // practically impossible.
    for (int i = 0; i < 200; ++i) {
        const auto lineup = Ids(cars.GetLineup());
        orders.insert(lineup);
        firsts.insert(lineup.front());
    }
    // Every car leads some race, and the orders vary (5! = 120 of them).
    EXPECT_EQ(firsts.size(), 5u);
    EXPECT_GT(orders.size(), 40u);
    // The catalogue itself keeps its order.
    EXPECT_EQ(Ids(cars.GetAll()), (std::vector<std::string>{"a", "b", "c", "d", "e"}));
}

TEST_F(CatalogTest, LineupOfOneSeedIsReproducible) {
    auto& cars = engine::GameObject::Create("Cars").AddComponent<Cars>();
    game::Tools::SetSeed(7);
    const auto first = Ids(cars.GetLineup());
    // The first lineup has used up random numbers, so the seed is set again to start the same
    // sequence.
    game::Tools::SetSeed(7);
    const auto second = Ids(cars.GetLineup());
    // The seed is shared state; without this the tests that follow would run on the fixed sequence
    // too.
    game::Tools::SetSeed(std::nullopt);
    EXPECT_EQ(first, second);
}

// One row of the next-goal rule, used for both tracks and cars.
struct GoalCase {
    const char* what;
    std::vector<std::int32_t> prices;  // catalogue order
    // Positions in prices, turned into ids when the items are bought.
    std::vector<std::size_t> owned;    // indices
    std::int32_t coins;
    // Empty when no goal is left, which the lookup reports as a null pointer.
    std::optional<std::size_t> next;   // index of the next goal
};

// The goal is the first item in catalogue order that is not owned and costs more than the coins at
// hand. With 300 coins, 200 is within reach and 500 is the goal; with exactly 200, the item at 200
// is passed over as well. Among 800 and 300 with 100 coins the goal is 800, because it comes
// first. Free items cost no more than zero coins and so never qualify.
const GoalCase kGoalCases[] = {
    {"coins 300 with prices 0, 200, 500", {0, 200, 500}, {}, 300, 2},
    {"coins short of the first price", {0, 200, 500}, {}, 150, 1},
    {"coins exactly the price: affordable, passed over", {0, 200, 500}, {}, 200, 2},
    {"owned items are passed over", {0, 200, 500, 900}, {2}, 100, 1},
    {"everything affordable", {0, 200, 500}, {}, 5000, std::nullopt},
    {"everything owned", {0, 200, 500}, {1, 2}, 0, std::nullopt},
    {"only free items", {0, 0}, {}, 0, std::nullopt},
    {"catalogue order, not the cheapest", {0, 800, 300}, {}, 100, 1},
};

TEST_F(CatalogTest, NextTrackGoalIsTheFirstThatCoinsDoNotReach) {
    for (const GoalCase& c : kGoalCases) {
        DataManager::Clear();
        std::vector<Track> standard;
        for (std::size_t i = 0; i < c.prices.size(); ++i) standard.push_back(MakeTrack(Numbered('t', i), c.prices[i]));
        for (std::size_t i : c.owned) DataManager::AddTrack(standard[i].id);
        // A plain object without a game object is enough here: the search needs only its lists and
        // the game state.
        Tracks tracks;
        tracks.standardTracks = standard;
        // Practice tracks are never goals, however priced.
        tracks.practiceTracks = {MakeTrack("drill", 100000)};
        const Track* next = tracks.GetNextPurchasable(c.coins);
        if (c.next) {
            ASSERT_NE(next, nullptr) << c.what;
            // Compared by id and not by address, because the component holds its own copy of the
            // list.
            EXPECT_EQ(next->id, standard[*c.next].id) << c.what;
        } else {
            EXPECT_EQ(next, nullptr) << c.what;
        }
    }
}

TEST_F(CatalogTest, NextCarGoalIsTheFirstThatCoinsDoNotReach) {
    for (const GoalCase& c : kGoalCases) {
        DataManager::Clear();
        Cars cars;
        // Drops the cars the component starts with, so that indices in the row match positions in
        // the list.
        cars.cars.clear();
        for (std::size_t i = 0; i < c.prices.size(); ++i) cars.cars.push_back(MakeCar(Numbered('c', i), c.prices[i]));
        for (std::size_t i : c.owned) DataManager::AddCar(cars.cars[i].id);
        // The result points into cars.cars, so the list must not change while it is in use.
        const Car* next = cars.GetNextPurchasable(c.coins);
        if (c.next) {
            ASSERT_NE(next, nullptr) << c.what;
            EXPECT_EQ(next->id, cars.cars[*c.next].id) << c.what;
        } else {
            EXPECT_EQ(next, nullptr) << c.what;
        }
    }
}

}  // namespace

namespace {

using testing_catalog::CatalogTest;

// With the game manager live, purchases pay through it: the balance drops and
// the coin event says by how much.
TEST_F(CatalogTest, PurchasesPayThroughTheGameManager) {
    engine::GameObject::Create("GameManager").AddComponent<game::GameManager>();
    // Without a live manager the purchases would take the coins straight from the game state and
    // no event would come, so the test stops here.
    ASSERT_NE(game::GameManager::Instance(), nullptr);
    std::vector<std::optional<std::int32_t>> changes;
    // Subscribed before the balance is set, yet only two changes are expected below: setting the
    // coins directly raises no event, only the purchases do.
    auto subscription = game::GameManager::OnCoinsUpdated().Subscribe([&](std::optional<std::int32_t> c) { changes.push_back(c); });
    game::DataManager::SetCoins(1000);
    StandardTrack(2).PayAndUnlock();
    CarAt(2).PayAndUnlock();
    // 1000 less 500 for the track and 300 for the car. The events carry the same amounts as
    // negative changes, in the order of the purchases.
    EXPECT_EQ(game::DataManager::Coins(), 200);
    EXPECT_EQ(changes, (std::vector<std::optional<std::int32_t>>{-500, -300}));
}

// The game manager's new-installation test knows the paid items from the catalogue.
TEST_F(CatalogTest, GameManagerIsToldWhichItemsCostCoins) {
    auto& manager = engine::GameObject::Create("GameManager").AddComponent<game::GameManager>();
    // The manager gets the paid items through this function. Entries for free items can come from
    // racing alone, so it needs the list to tell them from purchases.
    manager.SetPaidItemsSource(&game::Purchases::PaidItems);
    EXPECT_TRUE(manager.IsNewInstallation());
    game::DataManager::AddTrack("free");  // a free track raced on
    game::DataManager::AddCar("free-a");
    EXPECT_TRUE(manager.IsNewInstallation());
    game::DataManager::AddCar("priced");
    EXPECT_FALSE(manager.IsNewInstallation());
    // The paid car is removed before the paid track is added, so the last check depends on the
    // track alone.
    game::DataManager::RemoveCar("priced");
    game::DataManager::AddTrack("cheap");
    EXPECT_FALSE(manager.IsNewInstallation());
}

}  // namespace
