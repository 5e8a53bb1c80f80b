// The end of a race: coins, the routine from the crash to the popup, the
// popup's contents, the next-item counters, the save answer, the countdown's restart.
#include <gtest/gtest.h>

#include <filesystem>
#include <limits>
#include <optional>

#include "engine/anim/Animator.h"
#include "engine/anim/AnimatorController.h"
#include "engine/core/Paths.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/manager/GameManager.h"
#include "game/persistence/DataManager.h"
#include "game/persistence/Storage.h"
#include "game/race/display/Countdown.h"
#include "game/race/display/GameUI.h"
#include "game/race/display/LosePopup.h"
#include "game/race/display/LosePopupView.h"
#include "game/race/display/PurchasableNextItem.h"
#include "game/race/scene/RaceCloudSave.h"
#include "game/race/scene/RaceCoins.h"
#include "game/race/track/TrackPrefab.h"
#include "game/ui/Panel.h"
#include "game/ui/PopupTemplates.h"
#include "tests/race_scene/RaceGameFixture.h"
#include "tests/support/Process.h"

namespace game::test {
namespace {

using Result = RaceCloudSave::Result;
using Prompt = RaceCloudSave::Prompt;

// Builds one line of a practice payout table. The car count is text here because the table stores
// it as a string, while the points it is matched with are keyed by number.
PracticeConfig Row(const char* cars, float multiplier, int maxPoints) {
    PracticeConfig row;
    row.numberOfCars = cars;
    row.pointsMultiplier = multiplier;
    row.maxPoints = maxPoints;
    return row;
}

// Follows the two steps from points to coins: the track multiplier times the remote one is rounded
// up to a whole number, then points times that number is rounded up to the next multiple of five.
// With 7 points, 1.5 x 5 = 7.5 becomes 8, 7 x 8 = 56, and 60 coins are paid.
TEST(RaceCoins, PointsBecomeAMultipleOfFiveWithinThe32BitRange) {
    constexpr std::int64_t i32max = std::numeric_limits<std::int32_t>::max();
    struct Case {
        const char* what;
        std::int64_t points;
        float trackMultiplier;
        std::int32_t remote;
        std::int32_t coins;
    };
    const Case cases[] = {
        {"no points, no coins", 0, 1.0f, 5, 0},
        {"13 points with the defaults", 13, 1.0f, 5, 65},
        {"7 points at 1.5 x 5 (m = ceil 7.5 = 8)", 7, 1.5f, 5, 60},
        {"a product that is no multiple of 5 rounds up", 3, 1.0f, 3, 10},
        {"a product past 32 bits is held", i32max, 1.0f, 100, RaceCoins::MaxCoins},
        {"a multiplier past 32 bits is held, not converted", 1, 1e30f, 100, RaceCoins::MaxCoins},
        {"a multiplier that is not a number pays nothing", 10, std::numeric_limits<float>::quiet_NaN(), 5, 0},
        {"a negative multiplier pays nothing", 10, -2.0f, 5, 0},
    };
    // Both steps run chained for each case, so a multiplier that is huge, negative or not a number
    // has to come out of the first step in a form the second can use.
    for (const Case& c : cases) {
        const std::int32_t coins = RaceCoins::Coins(c.points, RaceCoins::Multiplier(c.trackMultiplier, c.remote));
        EXPECT_EQ(coins, c.coins) << c.what;
        // This holds for the capped cases as well, so the cap itself has to be a multiple of five.
        // The 32-bit maximum, 2147483647, is not one and could not serve as the cap.
        EXPECT_EQ(coins % 5, 0) << c.what;
    }
}

TEST(RaceCoins, PracticePointsCountRowsUpToTheirMaximum) {
    // The first row shows rounding and the maximum, the second passes points through. For counts
    // that borrow a row, 7 points at 0.5 give ceil(3.5) = 4, and 9 points at 1.0 stay 9, below the
    // maximum of 20.
    const std::vector<PracticeConfig> rows = {Row("2", 0.5f, 10), Row("3", 1.0f, 20)};
    // 2 cars: ceil(0.5 × min(15, 10)) = 5; 3 cars: 4; 1 car has no row.
    const std::int64_t p = RaceCoins::PracticePoints({{1, 0}, {2, 15}, {3, 4}}, rows);
    EXPECT_EQ(p, 9);
    // The table decides how many points count, and the ordinary coin multiplier is applied
    // afterwards: 9 x 5 = 45.
    EXPECT_EQ(RaceCoins::Coins(p, RaceCoins::Multiplier(1.0f, 5)), 45);
    // Counts without their own row take the nearest one: 1 car the smallest, 4 cars the largest.
    EXPECT_EQ(RaceCoins::PracticePoints({{1, 7}, {4, 9}}, rows), 4 + 9);
    EXPECT_EQ(RaceCoins::PracticePoints({{2, 15}}, {}), 0) << "a track without a table pays nothing";
    EXPECT_EQ(RaceCoins::PracticePoints({}, rows), 0);
}

// The rows are labelled with text, since one row can stand for a range of car counts. The points
// of a single car are left out both of the rows and of the merged sum.
TEST(LosePopupRules, PracticeRowsShowTwoCarsUpAndSumTheSmallestWhenThereAreMany) {
    using Rows = std::vector<std::pair<std::string, std::int32_t>>;
    std::map<std::int32_t, std::int32_t> nine;
    // Ten points per car make each sum traceable to its counts. Without the single car, eight
    // counts remain for six rows, so the lowest three merge: 20 + 30 + 40 = 90. Had the single car
    // been included, the sum would be 100.
    for (int n = 1; n <= 9; ++n) nine[n] = n * 10;
    struct Case {
        const char* what;
        std::map<std::int32_t, std::int32_t> points;
        Rows rows;
    };
    const Case cases[] = {
        {"one car's points are not shown", {{1, 3}, {2, 5}, {3, 4}}, {{"2", 5}, {"3", 4}}},
        {"nine counts: six rows, the lowest sums 2 to 4", nine,
         {{"2-4", 90}, {"5", 50}, {"6", 60}, {"7", 70}, {"8", 80}, {"9", 90}}},
        {"a car still waiting at the crash shows 0", {{1, 2}, {2, 6}, {3, 0}}, {{"2", 6}, {"3", 0}}},
        {"one car only: an empty table", {{1, 12}}, {}},
        {"no entries at all: an empty table", {}, {}},
    };
    for (const Case& c : cases) EXPECT_EQ(LosePopup::PracticeRows(c.points), c.rows) << c.what;
}

TEST(LosePopupRules, TimeIsMinutesAndTwoDigitSeconds) {
    // Minutes do not roll over into hours: 3725 s is 62 x 60 + 5 and reads 62:05. The seconds keep
    // their leading zero even when the minutes are 0.
    const std::pair<std::int32_t, const char*> cases[] = {{75, "1:15"}, {5, "0:05"}, {3725, "62:05"}, {0, "0:00"}, {60, "1:00"}};
    for (const auto& [seconds, text] : cases) EXPECT_EQ(LosePopup::GetFormattedTime(seconds), text) << seconds;
}

TEST(RaceCloudSaveRules, OnlyAFailedSaveRaisesAPromptAndConflictsComeFirst) {
    struct Case {
        const char* what;
        Result result;
        bool conflicts;
        std::int32_t errors;
        Prompt prompt;
    };
    // Nine errors with a result other than Error show that the result is looked at before the
    // counter. Waiting conflicts need a single failure, whereas the save error prompt stays away
    // at four failures and appears at five.
    const Case cases[] = {
        {"success", Result::Success, true, 9, Prompt::None},
        {"warning", Result::Warning, true, 9, Prompt::None},
        {"nothing", Result::Nothing, false, 9, Prompt::None},
        {"error with conflicts waiting, first failure", Result::Error, true, 1, Prompt::Conflicts},
        {"error, four failures", Result::Error, false, 4, Prompt::None},
        {"error, five failures", Result::Error, false, 5, Prompt::SaveError},
    };
    for (const Case& c : cases) EXPECT_EQ(RaceCloudSave::PromptFor(c.result, c.conflicts, c.errors), c.prompt) << c.what;
}

// A race with the real save file, the game manager, a display hub with the
// real game-over popup, and a cloud save whose answers the test delivers.
class RaceEndTest : public RaceGameTest {
protected:
    // The paths are switched before the data manager is reset and the game manager is created, so
    // whatever these read or write on disk lies in this test's own directory.
    void SetUp() override {
        RaceGameTest::SetUp();
        dataDir = testsupport::MakeTempDir("laneloop-raceend");
        engine::Paths::SetDataDir(dataDir);
        Storage::SetDataPath(dataDir);
        DataManager::ResetForTests();
        // Replaces the three things the race asks of the cloud: start a save, are conflicts
        // waiting, how many errors so far. The last two read the fields when they are called, so a
        // test can change the fields after the race has started.
        RaceCloudSave::SetForTests(RaceCloudSave::Access{
            [this](CloudSaveManager::Callback cb) {
                ++saves;
                // The callback is kept rather than run, which leaves the save unanswered until the
                // test calls it. A further save replaces the one held here.
                pending = std::move(cb);
            },
            [this] { return conflicts; }, [this] { return errors; }});
        // The manager has to exist before a race is started, because StartRace takes
        // GameManager::Instance() into the race's services.
        managers = &engine::GameObject::Create("Managers");
        managers->AddComponent<GameManager>();
        PopupTemplates::Register();
        auto& canvasObject = engine::GameObject::Create("Canvas");
        canvasObject.AddComponent<engine::RectTransform>();
        canvasObject.AddComponent<engine::Canvas>();
        popup = &BuildLosePopup(canvasObject, nullptr);
        ui = &engine::GameObject::Create("GameUI", &canvasObject).AddComponent<GameUI>();
        GameUI::Parts parts;
        parts.losePopup = popup;
        ui->SetParts(parts);
    }
    // The order matters. The cloud access goes first because its functions capture this fixture,
    // then the base class destroys the world, and saves still being written are waited for before
    // their directory is deleted.
    void TearDown() override {
        RaceCloudSave::SetForTests(std::nullopt);
        RaceGameTest::TearDown();
        DataManager::WaitForSaves();
        DataManager::ResetForTests();
        engine::Paths::SetDataDir({});
        Storage::SetDataPath({});
        std::error_code ec;
        // The overload with an error code reports a failed removal through that code instead of
        // throwing out of the teardown.
        std::filesystem::remove_all(dataDir, ec);
    }

    // Connects race and display in both directions once StartRace has run its first frame. Prices,
    // car data and anything else StartRace copies must be set before this call.
    Game& Start(TrackData data, bool practice = false, std::vector<PracticeConfigData> rows = {}) {
        Game& g = StartRace(std::move(data), practice, std::move(rows));
        g.SetGameUI(ui);
        ui->SetServices(DisplayServices(g));
        return g;
    }
    // Gives the points one at a time through the race's own entry point, so they are counted for
    // the number of cars on the track at that moment. Practice payouts depend on this.
    void Score(Game& g, int points) {
        for (int i = 0; i < points; ++i) g.Point(race->transform(), false);
    }
    // Ends the race without a physical collision. The contact is a default one, as these tests do
    // not look at where the cars met.
    void Crash(Game& g) { g.Crashed(engine::ContactPoint2D{}); }
    [[nodiscard]] const std::string& Text(engine::Text* t) const { return t->GetText(); }

    std::string dataDir;
    engine::GameObject* managers = nullptr;
    LosePopup* popup = nullptr;
    GameUI* ui = nullptr;
    // Empty until the race starts a save, so the tests assert that it is set before they call it.
    CloudSaveManager::Callback pending;
    int saves = 0;
    bool conflicts = false;
    // Failed saves so far, as the race sees them. From five on, a failed save without conflicts
    // raises the save error prompt.
    std::int32_t errors = 0;
};

// Walks the whole routine on one time line: crash, two seconds of waiting, braking, payment and
// record, popup, coins counting up. The balance starts at 100, so the 65 coins show as 165.
TEST_F(RaceEndTest, TheCrashRecordsTheRacePaysTheCoinsAndOpensThePopupOnceTheCarsHaveStopped) {
    Game& g = Start(Rectangle({0.0f, 1.0f}, 6));
    g.ReleaseCar();
    Seconds(3.0f);
    Score(g, 13);
    Crash(g);
    // Read before the wait begins, as the value the race clock has to keep until the popup shows
    // it.
    const std::int32_t time = g.GameTime();
    // Stops 0.1 s short of the wait. The following 3 s cover the rest of it and the braking.
    Seconds(1.9f);
    EXPECT_EQ(DataManager::Coins(), 100) << "nothing is paid during the 2 s wait";
    EXPECT_EQ(saves, 0);
    Seconds(3.0f);
    EXPECT_EQ(DataManager::Coins(), 165) << "13 points with the defaults pay 65";
    EXPECT_EQ(DataManager::GetTrackScore("fixture"), 13);
    EXPECT_EQ(DataManager::GetTrackGames("fixture"), 1);
    EXPECT_EQ(saves, 1);
    EXPECT_EQ(g.GameTime(), time) << "the wait and the braking are not race time";
    const auto& p = popup->GetParts();
    EXPECT_TRUE(popup->gameObject().ActiveInHierarchy());
    EXPECT_EQ(Text(p.scoreText), "13");
    EXPECT_EQ(Text(p.timeText), LosePopup::GetFormattedTime(time));
    EXPECT_EQ(Text(p.carsText), std::to_string(g.CarsCount()) + "/6");
    EXPECT_TRUE(p.highscoreContainer->ActiveSelf()) << "the first score is a new best";
    EXPECT_TRUE(p.coinsContainer->ActiveSelf());
    EXPECT_TRUE(p.buttonsContainer->ActiveSelf()) << "no ads manager: no level ad, the buttons at once";
    EXPECT_FALSE(p.spinnerContainer->ActiveSelf());
    // The popup counts its coins up after opening, so the final number needs this extra time,
    // although the balance was already paid in full.
    Seconds(1.5f);
    EXPECT_EQ(Text(p.coinsText), "65") << "the coins have counted up";
    EXPECT_FALSE(p.practiceModeContainer->ActiveSelf());
}

// Zero coins are an ordinary result: the routine runs to its end and the game is counted, but the
// balance stays at 100 and the popup leaves its coins display hidden.
TEST_F(RaceEndTest, ARaceWithoutPointsPaysNothingAndStillRecordsTheGame) {
    Game& g = Start(Rectangle({0.0f}, 6));
    g.ReleaseCar();
    Crash(g);
    Seconds(4.0f);
    EXPECT_EQ(DataManager::Coins(), 100);
    EXPECT_EQ(DataManager::GetTrackGames("fixture"), 1);
    EXPECT_FALSE(popup->GetParts().coinsContainer->ActiveSelf());
}

// Payment and record are separate here. The 65 coins arrive as in any race, while the games
// counter stays at 0 and the track remains locked.
TEST_F(RaceEndTest, ARaceOnATrackNotUnlockedPaysButNeverMakesTheTrackOwned) {
    trackPrice = 400;  // only a demo run (--track) races a locked track
    Game& g = Start(Rectangle({0.0f, 1.0f}, 6));
    g.ReleaseCar();
    Seconds(3.0f);
    Score(g, 13);
    Crash(g);
    Seconds(5.0f);
    EXPECT_EQ(DataManager::Coins(), 165);
    EXPECT_EQ(DataManager::GetTrackGames("fixture"), 0);
    EXPECT_FALSE(Tracks::Instance()->standardTracks.front().IsUnlocked(true));
}

TEST_F(RaceEndTest, ACarThatNeverStopsIsStoppedAfterTheLimitAndTheResultStillComes) {
    // Must be set before Start, since the car templates are built from a copy of this data.
    carData.stoppingSpeed = 0.0f;  // brakes that do nothing
    Game& g = Start(Rectangle({0.0f}, 6));
    g.ReleaseCar();
    Seconds(1.0f);
    Score(g, 2);
    Crash(g);
    // Ends half a second before the limit; the next second then passes it by half a second. Using
    // the constants keeps the check at the edge if either of them changes.
    Seconds(Game::CrashWait + Game::StopWaitLimit - 0.5f);
    EXPECT_EQ(DataManager::Coins(), 100) << "still waiting within the limit";
    Seconds(1.0f);
    // The 2 points given above are worth 10 coins and set the lower bound.
    EXPECT_GE(DataManager::Coins(), 110) << "paid once the limit stopped the car (points while it drove on count)";
    for (CarPrefab* car : g.Cars()) EXPECT_FALSE(car->Released());
}

// Points are kept per number of cars, so the same race pays from two entries: 2 counted points
// with one car and 5 with two make 7, times 5 is 35 coins on top of the 100.
TEST_F(RaceEndTest, PracticeTracksPayByTheirTableRecordNothingAndShowTheTable) {
    PracticeConfigData two;
    two.numberOfCars = "2";
    two.pointsMultiplier = 0.5f;
    two.maxPoints = 10;
    Game& g = Start(Rectangle({0.0f, 0.5f}, 6), true, {two});
    g.ReleaseCar();
    // Given before any time passes, while the second car, due at 0.5 s, is still waiting.
    Score(g, 3);  // one car: the smallest row, ceil(0.5 × 3) = 2 points
    Seconds(3.0f);
    ASSERT_EQ(g.CarsCount(), 2);
    // Fifteen lies above the row's maximum of 10, so points the two cars collect by themselves
    // while driving cannot change the 5.
    Score(g, 15);  // two cars: ceil(0.5 × 10) = 5 points
    Crash(g);
    Seconds(5.0f);
    EXPECT_EQ(DataManager::Coins(), 100 + 5 * 7);
    EXPECT_EQ(DataManager::GetTrackGames("fixture"), 0) << "practice records nothing";
    const auto& p = popup->GetParts();
    EXPECT_TRUE(p.practiceModeContainer->ActiveSelf());
    EXPECT_FALSE(p.normalModeContainer->ActiveSelf());
    Step();
    // The table leaves out single-car points, so the row expected here is the one for two cars.
    EXPECT_GE(p.practiceResultRows->transform().ChildCount(), 1);
}

TEST_F(RaceEndTest, ASaveAnswerForAnEarlierRaceOrALeftSceneDoesNothing) {
    // High enough that an accepted failure would raise the prompt. Without this the first half
    // would pass even if the late answer got through.
    errors = 5;
    Game& g = Start(Rectangle({0.0f}, 6));
    g.ReleaseCar();
    Crash(g);
    Seconds(4.0f);
    ASSERT_TRUE(pending);
    // Keeps the first race's callback beyond the restart, to deliver its answer when the next race
    // has already taken over.
    CloudSaveManager::Callback late = std::move(pending);
    g.Restart();
    late(Result::Error);
    EXPECT_FALSE(ui->SaveErrorDisplayed()) << "no prompt over the next race";

    g.ReleaseCar();
    Crash(g);
    Seconds(4.0f);
    ASSERT_TRUE(pending);
    // A copy, so that pending can be called once more after the race object is destroyed.
    CloudSaveManager::Callback current = pending;
    current(Result::Error);
    EXPECT_TRUE(ui->SaveErrorDisplayed());
    EXPECT_TRUE(popup->GetParts().saveErrorAnimator->gameObject().ActiveSelf());

    // The frame after Destroy lets the removal take effect before the same callback is called
    // again. Reaching the end without a crash is the check.
    engine::GameObject::Destroy(g.gameObject());
    Step();
    pending(Result::Error);  // the race is gone: nothing to reach
}

// The two prompts repeat differently. Waiting conflicts are shown after each failed save, across
// restarts, while the save error prompt is shown once and then stays away.
TEST_F(RaceEndTest, ConflictsPromptOnEveryFailedSaveTheSaveErrorPromptOncePerScene) {
    Game& g = Start(Rectangle({0.0f}, 6));
    auto* conflictsPrompt = &popup->GetParts().syncFailedAnimator->gameObject();
    conflicts = true;
    // Below the five failures of the save error prompt, so what appears in the loop comes from the
    // conflicts.
    errors = 1;
    for (int round = 0; round < 2; ++round) {
        g.ReleaseCar();
        Crash(g);
        Seconds(4.0f);
        ASSERT_TRUE(pending);
        pending(Result::Error);
        EXPECT_TRUE(conflictsPrompt->ActiveSelf()) << "race " << round;
        Step();
        EXPECT_EQ(popup->GetParts().syncFailedAnimator->GetBool("Visible"), true);
        g.Restart();
        // Hidden by hand, so that the next round proves the prompt was raised anew and not left
        // over.
        conflictsPrompt->SetActive(false);
    }
    conflicts = false;
    errors = 5;
    // The first call uses up the one showing. After the prompt is switched off, the second call
    // must leave it off.
    ui->DisplaySaveErrorPrompt();
    popup->GetParts().saveErrorAnimator->gameObject().SetActive(false);
    ui->DisplaySaveErrorPrompt();
    EXPECT_FALSE(popup->GetParts().saveErrorAnimator->gameObject().ActiveSelf()) << "once per scene";
}

// The goal is the price that was out of reach before the race, and the new balance is measured
// against it. From 480 the goal is 500: 505 and exactly 500 reach it, 495 does not. At 500 the
// item was already affordable, so no later balance achieves it.
TEST_F(RaceEndTest, AGoalIsAchievedWhenTheRaceCoinsReachThePriceOfTheNextItemAsItWasBefore) {
    Start(Rectangle({0.0f}, 6));
    game::Cars::Instance()->cars[2].price = 500;
    struct Case {
        std::int32_t before, after;
        bool achieved;
    };
    const Case cases[] = {{480, 505, true}, {480, 500, true}, {480, 495, false}, {500, 900, false} /* 500 was no goal */};
    for (const Case& c : cases) EXPECT_EQ(ui->GoalAchieved(c.before, c.after), c.achieved) << c.before << " -> " << c.after;
}

TEST_F(RaceEndTest, TheGoalsNameTheirItemAndOnceReachedTheOneTheRowMovesOnTo) {
    Start(Rectangle({0.0f}, 6));
    auto& cars = game::Cars::Instance()->cars;
    const std::pair<const char*, std::int32_t> catalogue[] = {{"Mule", 300}, {"Comet", 550}, {"Bolt", 900}};
    // Writes name and price of each fixture car in one assignment. The loop runs over the cars, so
    // the list above needs at least as many entries as there are cars.
    for (std::size_t i = 0; i < cars.size(); ++i) std::tie(cars[i].name, cars[i].price) = catalogue[i];
    struct Case {
        const char* what;
        std::int32_t before, earned;
        const char* name;
        const char* title;
        const char* note;  // empty: the note stays hidden
    };
    // The item named is the cheapest one above the coins before the race, the note names the first
    // one above the new total. From 200 with 600 earned, the goal is Mule at 300; the total of 800
    // also covers Comet at 550, so Bolt at 900 comes next.
    const Case cases[] = {
        {"short of the price", 100, 150, "Mule", "Next car", ""},
        {"past the price: the next race's row is named", 250, 100, "Mule", "Ready to unlock!", "Up next: Comet"},
        {"past two prices: the row skips to the one still out of reach", 200, 600, "Mule", "Ready to unlock!", "Up next: Bolt"},
        {"past the last price", 800, 200, "Bolt", "Ready to unlock!", "Everything is within reach!"},
    };
    for (const Case& c : cases) {
        popup->Show(c.before, c.earned, false, AdsManager::AdAction::None);
        // Leaves time for the counting to end, because the title and the note are expected in
        // their final form.
        Seconds(8.0f);
        const PurchasableNextItem::Parts& item = popup->GetParts().nextCarItem->GetParts();
        EXPECT_EQ(Text(item.nameText), c.name) << c.what;
        EXPECT_EQ(Text(item.titleText), c.title) << c.what;
        EXPECT_EQ(item.noteText->gameObject().ActiveSelf(), *c.note != '\0') << c.what;
        // A hidden note is checked for being hidden and not for its text.
        if (*c.note != '\0') {
            EXPECT_EQ(Text(item.noteText), c.note) << c.what;
        }
    }
}

TEST_F(RaceEndTest, TheWindowClosesUpWithoutTheExtraCoinsOffer) {
    Start(Rectangle({0.0f}, 6));
    // Looked up by name among the popup's direct children, since the window is not reached through
    // the popup's parts here.
    const engine::RectTransform* window = nullptr;
    for (const engine::Transform* child : popup->gameObject().transform().Children()) {
        if (child->gameObject().Name() == "Window") window = child->gameObject().GetComponent<engine::RectTransform>();
    }
    ASSERT_NE(window, nullptr);
    popup->Show(100, 50, false, AdsManager::AdAction::None);
    // Stored as a plain number, because the second Show resizes the same rectangle. Both calls use
    // equal coins, which leaves the offer as the one difference.
    const float compact = window->SizeDelta().y;
    popup->Show(100, 50, false, AdsManager::AdAction::ExtraCoins);
    EXPECT_GT(window->SizeDelta().y, compact + 100.0f) << "room for the offer under the goals";
}

// With a level ad pending, the buttons are held back and the spinner takes their place. Two
// separate calls then end the wait: one removes the spinner, the other brings the buttons.
TEST_F(RaceEndTest, APendingLevelAdShowsTheSpinnerUntilTheButtonsAreEnabled) {
    Start(Rectangle({0.0f}, 6));
    const auto& p = popup->GetParts();
    popup->Show(100, 0, false, AdsManager::AdAction::LevelAd);
    EXPECT_FALSE(p.buttonsContainer->ActiveSelf());
    EXPECT_TRUE(p.spinnerContainer->ActiveSelf());
    EXPECT_FALSE(p.coinsContainer->ActiveSelf()) << "no coins, no coins display";
    popup->HideSpinner();
    popup->ButtonsEnabled(true);
    EXPECT_TRUE(p.buttonsContainer->ActiveSelf());
    EXPECT_FALSE(p.spinnerContainer->ActiveSelf());
}

// The next-item element alone, on a bar 1000 units wide.
class NextItemTest : public testsupport::WorldTest {
protected:
    // Builds the smallest set of objects the element needs: a full bar as the measure, a bar to
    // fill, two texts, and an animator beside the element on the root.
    void SetUp() override {
        auto& root = engine::GameObject::Create("Item");
        root.AddComponent<engine::RectTransform>();
        auto& full = engine::GameObject::Create("Full", &root);
        full.AddComponent<engine::RectTransform>().SetSizeDelta({1000.0f, 30.0f});
        auto& bar = engine::GameObject::Create("Bar", &root);
        bar.AddComponent<engine::RectTransform>();
        auto& counterObject = engine::GameObject::Create("Counter", &root);
        counterObject.AddComponent<engine::RectTransform>();
        counter = &counterObject.AddComponent<engine::Text>();
        auto& targetObject = engine::GameObject::Create("Target", &root);
        targetObject.AddComponent<engine::RectTransform>();
        auto& animatorObject = root;
        animator = &animatorObject.AddComponent<engine::Animator>();
        auto controller = std::make_shared<engine::AnimatorController>();
        controller->AddTrigger("Reset");
        // Reset leads to Idle from either state, so an element that has reached its price can be
        // given new data. The table of cases below relies on this, as it uses one element
        // throughout.
        controller->AddTrigger("Complete");
        controller->AddState("Idle");
        controller->AddState("Complete");
        controller->AddTransition("Idle", "Complete").When("Complete");
        controller->AddTransition("Complete", "Idle").When("Reset");
        controller->AddTransition("Idle", "Idle").When("Reset");
        animator->SetController(controller);
        item = &root.AddComponent<PurchasableNextItem>();
        PurchasableNextItem::Parts parts;
        parts.coinsBeforeText = counter;
        parts.targetCoinsText = &targetObject.AddComponent<engine::Text>();
        parts.progressBar = bar.GetComponent<engine::RectTransform>();
        parts.progressFullBar = full.GetComponent<engine::RectTransform>();
        // A linear curve keeps the bar's final width in plain proportion to the coins, so the
        // tests can calculate it.
        parts.progressAnimation = engine::Curve::Linear();
        item->SetParts(parts);
        barRect = parts.progressBar;
        Step();
    }
    void Seconds(float s) { Step(static_cast<int>(s / kDt + 0.5f)); }

    PurchasableNextItem* item = nullptr;
    engine::Text* counter = nullptr;
    engine::Animator* animator = nullptr;
    engine::RectTransform* barRect = nullptr;
};

TEST_F(NextItemTest, TheCounterRunsToTheNewTotalAndTheBarFillsTowardsThePrice) {
    struct Case {
        const char* what;
        std::vector<std::int32_t> adds;
        const char* counter;
        float bar;
        bool complete;
    };
    // The bar is coins over price on 1000 units: 450 of 500 gives 900, and 300 of 500 gives 600.
    // Past the price the bar stops at 1000 while the counter runs on to the true total.
    const Case cases[] = {
        {"150 towards 500 from 300", {150}, "450", 900.0f, false},
        {"250 passes the price", {250}, "550", 1000.0f, true},
        {"a second call counts on from the first's end", {150, 150}, "600", 1000.0f, true},
        {"0 coins: the counter stays, the bar shows the coins before", {0}, "300", 600.0f, false},
    };
    for (const Case& c : cases) {
        // Each case starts again from 300 coins, which must also take the animator out of the
        // Complete state an earlier case left behind.
        item->SetData(300, 500, nullptr);
        Step();
        for (std::int32_t add : c.adds) {
            item->AddCoins(add);
            Seconds(6.0f);
        }
        EXPECT_EQ(counter->GetText(), c.counter) << c.what;
        EXPECT_NEAR(barRect->SizeDelta().x, c.bar, 0.5f) << c.what;
        EXPECT_EQ(animator->IsInState("Complete"), c.complete) << c.what;
    }
}

// Overlapping calls must lose no coins: 300 + 150 + 150 = 600, whether or not the first count had
// ended. The price of 1000 keeps the bar below full, so a lost amount would show there too.
TEST_F(NextItemTest, ASecondCallWhileTheCounterRunsEndsAsTheTwoCallsOneAfterTheOther) {
    item->SetData(300, 1000, nullptr);
    Step();
    item->AddCoins(150);
    // At 8 coins per step and 0.02 s between steps, 150 coins take 19 steps, about 0.38 s, so 0.1
    // s falls within the first count.
    Seconds(0.1f);  // the first counter is still running
    ASSERT_TRUE(item->Counting());
    item->AddCoins(150);
    Seconds(6.0f);
    EXPECT_EQ(counter->GetText(), "600");
    EXPECT_EQ(item->CoinsBefore(), 600);
    EXPECT_NEAR(barRect->SizeDelta().x, 600.0f, 0.5f);
}

// The amounts lie on both sides of each change of pace, at 100, 50, 10 and 5, with the limit
// itself belonging to the slower pace. Larger amounts take bigger steps or shorter pauses, so the
// count does not drag on.
TEST(NextItemPace, StepAndPauseFollowTheAmount) {
    const std::tuple<std::int32_t, std::int32_t, float> cases[] = {
        {150, 8, 0.02f}, {101, 8, 0.02f}, {100, 4, 0.05f}, {51, 4, 0.05f}, {50, 2, 0.05f},
        {11, 2, 0.05f}, {10, 1, 0.1f}, {6, 1, 0.1f}, {5, 1, 0.2f}, {1, 1, 0.2f}};
    for (const auto& [coins, step, pause] : cases) {
        const auto pace = PurchasableNextItem::PaceFor(coins);
        EXPECT_EQ(pace.step, step) << coins;
        EXPECT_FLOAT_EQ(pace.pause, pause) << coins;
    }
}

// The countdown with its real animation over a race.
class CountdownRestartTest : public RaceGameTest {};

TEST_F(CountdownRestartTest, ARestartAtAnyMomentOfTheCountdownCountsAgainFromThree) {
    auto& object = engine::GameObject::Create("Countdown");
    object.AddComponent<engine::CanvasGroup>();
    object.AddComponent<Panel>();
    object.AddComponent<engine::Animator>().SetController(Countdown::Controller());
    Countdown& countdown = object.AddComponent<Countdown>();
    countdown.SetPanel(object.GetComponent<Panel>());
    Game& g = StartRace(Rectangle({0.0f}, 6));
    countdown.SetRace(&g);
    // The time from Count to the first car: three numbers and the "GO!".
    const float full = 3.0f * Countdown::NumberSeconds + Countdown::GoSeconds;
    for (const float at : {0.3f, 1.2f, 2.0f, 2.6f, 2.9f}) {  // 2.6 and 2.9: while "GO!" shows
        countdown.Count();
        Seconds(at);
        g.Restart();
        countdown.Count();
        // Checks 0.2 s before the new countdown ends, then 0.2 s after. Had the old countdown kept
        // running, it would release the car at least 0.3 s early, the smallest restart moment, and
        // the first check would see it.
        Seconds(full - 0.2f);
        EXPECT_EQ(g.CarsCount(), 0) << "restart at " << at << " s: the first car waits for the new countdown";
        Seconds(0.4f);
        EXPECT_EQ(g.CarsCount(), 1) << "restart at " << at << " s";
        // Takes the released car off the track again, so the next moment starts from an empty
        // race.
        g.Restart();
        Seconds(0.1f);
    }
}

}  // namespace
}  // namespace game::test
