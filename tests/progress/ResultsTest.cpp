// The results overview: progress over tracks and cars, the cars' share,
// the nickname ladder, and the tiles of locked tracks.
#include <gtest/gtest.h>

#include <cmath>

#include "CatalogFixture.h"
#include "engine/core/GameObject.h"
#include "engine/locale/Localization.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Text.h"
#include "game/progress/Cars.h"
#include "game/progress/ResultCarDot.h"
#include "game/progress/ResultItem.h"
#include "game/progress/ResultsPopup.h"
#include "game/progress/ResultsView.h"
#include "game/progress/Tracks.h"
#include "game/ui/menus/MenuScreens.h"

namespace {

using game::ResultsPopup;
using testing_catalog::CatalogTest;
using testing_catalog::MakeCar;
using testing_catalog::MakeTrack;

// Adds nothing to the shared fixture; it exists so that these tests run under a suite name of
// their own with the same small catalogue and clean state.
class ResultsTest : public CatalogTest {};

// Progress is one fraction over stars and cars together. The two stars and two free cars make 4,
// out of three stars for each of the two tracks plus four cars, 10, hence 0.4. The locked track
// adds nothing to the top but its three stars stay in the total.
TEST_F(ResultsTest, ProgressCountsStarsOfPlayableTracksAndUnlockedCars) {
    // One free track with two stars, one locked; four cars, two of them free.
    const std::vector<game::Track> tracks = {MakeTrack("free", 0, 50.0f), MakeTrack("locked", 400, 50.0f)};
    const std::vector<game::Car> cars = {MakeCar("a", 0), MakeCar("b", 0), MakeCar("c", 300), MakeCar("d", 900)};
    game::DataManager::SetTrackScore("free", 25);
    // The expected 0.4 rests on exactly two stars, so a change in the star rule stops the test
    // here and not at the fraction.
    ASSERT_EQ(tracks[0].GetStars(25), 2);
    EXPECT_FLOAT_EQ(ResultsPopup::Progress(tracks, cars), 0.4f);
    EXPECT_EQ(ResultsPopup::CarsPercentage(cars), 50);
}

TEST_F(ResultsTest, NothingToHaveIsNoProgressNotADivisionByZero) {
    EXPECT_EQ(ResultsPopup::Progress({}, {}), 0.0f);
    EXPECT_EQ(ResultsPopup::CarsPercentage({}), 0);
    // With a track but no cars only the stars are left to count, and the empty car list must not
    // turn the result into NaN.
    EXPECT_FALSE(std::isnan(ResultsPopup::Progress({MakeTrack("t", 0)}, {})));
}

TEST_F(ResultsTest, CarsPercentageRoundsToTheNearest) {
    struct Case {
        int unlocked;
        int total;
        int percent;
    };
    // The two eighths pin down how halves round: 12.5 becomes 12 and 37.5 becomes 38, so a tie
    // goes to the even number. Rounding halves up would give 13 for the first.
    for (const Case& c : {Case{1, 3, 33}, Case{2, 3, 67}, Case{1, 8, 12}, Case{3, 8, 38}, Case{4, 4, 100}}) {
        std::vector<game::Car> cars;
        // Price 0 makes the first cars count as unlocked without any entry in the game state; the
        // rest cost 100 and stay locked.
        for (int i = 0; i < c.total; ++i) cars.push_back(MakeCar("car" + std::to_string(i), i < c.unlocked ? 0 : 100));
        EXPECT_EQ(ResultsPopup::CarsPercentage(cars), c.percent) << c.unlocked << "/" << c.total;
    }
}

TEST_F(ResultsTest, TheHighestStepReachedNamesThePlayer) {
    engine::Localization::SetLanguage("en");
    // Steps start at whole percentages while Nickname takes progress as a fraction: 0.4 is 40
    // percent, past 25 but short of 50, so the rookie step wins.
    auto step = [](std::int32_t from, const char* key) { return game::Nickname{from, engine::Message(key)}; };
    const std::vector<game::Nickname> ladder = {step(0, "nickname.learner"), step(25, "nickname.rookie"),
                                                step(50, "nickname.racer"), step(75, "nickname.legend")};
    EXPECT_EQ(ResultsPopup::Nickname(ladder, 0.4f), engine::Localization::Text("nickname.rookie"));
    EXPECT_EQ(ResultsPopup::Nickname(ladder, 0.0f), engine::Localization::Text("nickname.learner"));
    EXPECT_EQ(ResultsPopup::Nickname(ladder, 1.0f), engine::Localization::Text("nickname.legend"));
    // A ladder that starts above the player's progress has no step to give, and the fallback text
    // appears instead.
    EXPECT_EQ(ResultsPopup::Nickname({step(10, "nickname.rookie")}, 0.0f), "N/A");
    // Among equal steps the later one.
    EXPECT_EQ(ResultsPopup::Nickname({step(20, "nickname.rookie"), step(20, "nickname.ace")}, 0.5f),
              engine::Localization::Text("nickname.ace"));
}

TEST_F(ResultsTest, TheGameLadderHasSixStepsOrMoreInBothLanguages) {
    const auto ladder = game::Nickname::Ladder();
    ASSERT_GE(ladder.size(), 6u);
    // A first step at 0 means a new player with no progress already has a nickname and never sees
    // the fallback.
    EXPECT_EQ(ladder.front().fromPercentage, 0);
    for (const char* lang : {"en", "de"}) {
        engine::Localization::SetLanguage(lang);
        for (const auto& n : ladder) EXPECT_NE(n.message.LocalizedText(), n.message.Key()) << lang;
    }
    // The language is shared by the whole program, so it is set back for the tests that run later.
    engine::Localization::SetLanguage("en");
}

TEST_F(ResultsTest, TheOverviewShowsLocksDotsAndTheShareOfCars) {
    game::DataManager::SetTrackScore("free", 60);
    // Declared outside the block because the view is built inside the construction scope but
    // updated and examined after that scope has ended.
    ResultsPopup* results = nullptr;
    {
        engine::World::ConstructionScope scope(world);
        auto& catalogue = engine::GameObject::Create("Catalogue");
        catalogue.AddComponent<game::Tracks>();
        catalogue.AddComponent<game::Cars>();
        auto& canvas = engine::GameObject::Create("Canvas");
        canvas.AddComponent<engine::Canvas>();
        results = &game::BuildResultsView(canvas);
    }
    results->UpdateStatus();
    const auto tiles = results->gameObject().GetComponentsInChildren<game::ResultItem>();
    ASSERT_EQ(tiles.size(), 3u);  // standard tracks only
    // Looks only at the tile's direct children. A tile without a child named LockImage reads as
    // not locked.
    auto lockOf = [](game::ResultItem* tile) {
        for (auto* t : tile->gameObject().transform().Children()) {
            if (t->gameObject().Name() == "LockImage") return t->gameObject().ActiveSelf();
        }
        return false;
    };
    EXPECT_FALSE(lockOf(tiles[0]));
    EXPECT_TRUE(lockOf(tiles[2]));
    // A locked tile hides score and stars whatever score it is given.
    tiles[2]->SetData(nullptr, 999, 3, false);
    for (auto* text : tiles[2]->gameObject().GetComponentsInChildren<engine::Text>()) EXPECT_NE(text->GetText(), "999");
    const auto dots = results->gameObject().GetComponentsInChildren<game::ResultCarDot>();
    ASSERT_EQ(dots.size(), 4u);
    // Dots follow catalogue order: the two free cars come first and are lit without a purchase,
    // the priced ones after them stay dark.
    EXPECT_TRUE(dots[0]->Lit());
    EXPECT_TRUE(dots[1]->Lit());
    EXPECT_FALSE(dots[2]->Lit());
    bool shown = false;
    // Searches every text under the view, so the label may move within the layout. Two unlocked
    // cars of four give the 50%.
    for (auto* text : results->gameObject().GetComponentsInChildren<engine::Text>()) shown = shown || text->GetText() == "50%";
    EXPECT_TRUE(shown);
}

}  // namespace
