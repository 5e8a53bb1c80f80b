/*
 * Tests when the review prompt may be attempted, first as a bare rule over a table of cases, then
 * as one attempt through saved data, analytics and a dummy review client. The fixture puts that
 * client behind the Reviews slot and creates the menu component each attempt is given.
 */
#include "game/services/ReviewPrompt.h"

#include <gtest/gtest.h>

#include "game/services/DummyReviewsClient.h"
#include "tests/services/ServicesFixture.h"

namespace {

using game::DataManager;
using game::ReviewPrompt;

class ReviewPromptTest : public testservices::ServicesTest {
protected:
    void SetUp() override {
        ServicesTest::SetUp();
        auto dummy = std::make_unique<game::DummyReviewsClient>();
        // Taken before the move below hands ownership to Reviews; the pointer is good only until
        // TearDown resets the slot.
        client = dummy.get();
        game::Slot<game::Reviews>::Set(std::make_unique<game::Reviews>(std::move(dummy)));
        menu = &engine::GameObject::Create("MainMenu").AddComponent<Menu>();
    }
    // Split over two tracks, so the count must be summed to reach the total: 19 gives 9 and 10, 20
    // gives 10 and 10.
    static void PlayGames(std::int32_t games) {
        DataManager::SetTrackGames("ribbon", games / 2);
        DataManager::SetTrackGames("fork", games - games / 2);
    }
    struct Menu : engine::Component {};
    game::DummyReviewsClient* client = nullptr;
    Menu* menu = nullptr;
};

TEST_F(ReviewPromptTest, TheRule) {
    struct Case {
        const char* what;
        bool attempted;
        std::int32_t totalGames;
        std::int32_t gamesInSession;
        bool expected;
    };
    // Pairs sit on either side of each limit: 19 against 20 games in total, 0 against 1 race in
    // this run.
    const Case cases[] = {
        {"20 games and a race in this run", false, 20, 1, true},
        {"many games, many races", false, 300, 12, true},
        {"19 games", false, 19, 1, false},
        {"19 games, several races this run", false, 19, 3, false},
        {"500 games, straight from the loader", false, 500, 0, false},
        {"25 games, no race yet in this run (from the loader)", false, 25, 0, false},
        {"already attempted", true, 40, 3, false},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(ReviewPrompt::ShouldAttempt(c.attempted, c.totalGames, c.gamesInSession), c.expected) << c.what;
    }
}

TEST_F(ReviewPromptTest, AttemptedOnceAndSavedAtOnce) {
    AllowCollection(true);
    StartServices();
    game::Analytics::Initialize();
    game::HostedServices::Analytics()->ResetData();
    PlayGames(20);
    DataManager::SaveData();

    // A refusal must not use up the single attempt: the next call, with one race, still succeeds.
    EXPECT_FALSE(ReviewPrompt::TryAttempt(*menu, 0)) << "not at start-up";
    EXPECT_TRUE(ReviewPrompt::TryAttempt(*menu, 1));
    EXPECT_TRUE(HasLine("Attempting to show Review popup"));
    EXPECT_EQ(client->Launches(), 1);
    EXPECT_TRUE(DataManager::ReviewAttempted());
    const auto events = QueuedEvents();
    ASSERT_EQ(events.size(), 1u);
    EXPECT_EQ(events[0]["event"], "review_attempted");

    EXPECT_FALSE(ReviewPrompt::TryAttempt(*menu, 2)) << "once only, whatever the review service did";
    EXPECT_EQ(client->Launches(), 1);

    // The process is killed right after the attempt: no further save happens, yet the flag is on disk.
    DataManager::WaitForSaves();
    // Drops the data in memory so the flag is read back from disk, which needs the save finished
    // first.
    DataManager::ResetForTests();
    EXPECT_TRUE(DataManager::ReviewAttempted());
    EXPECT_FALSE(ReviewPrompt::TryAttempt(*menu, 1));
}

}  // namespace
