// The main menu attempts the review prompt when a player comes back from a race.
#include <gtest/gtest.h>

#include "game/persistence/DataManager.h"
#include "game/manager/GameManager.h"
#include "game/audio/AudioManager.h"
#include "game/services/DummyReviewsClient.h"
#include "game/services/Reviews.h"
#include "game/shell/MainMenu.h"
#include "tests/menus/MenuFixture.h"

namespace {

using game::DataManager;

// Opens the main menu repeatedly, as a return from a race would, and counts the launches of a
// dummy review client. SetUp places a Reviews around that client in a global slot, which TearDown
// empties. OpenMenu replaces the menu, while the session's game count and the stored attempt flag
// carry over between openings and decide the outcome.
class ReviewOnReturnTest : public menutest::MenuTest {
protected:
    void SetUp() override {
        MenuTest::SetUp();
        auto dummy = std::make_unique<game::DummyReviewsClient>();
        // Taken before the move, since dummy is empty afterwards. The slot's Reviews owns the
        // client, so this pointer is valid until TearDown resets the slot.
        client = dummy.get();
        game::Slot<game::Reviews>::Set(std::make_unique<game::Reviews>(std::move(dummy)));
    }
    void TearDown() override {
        game::Slot<game::Reviews>::Reset();
        MenuTest::TearDown();
    }
    // A fresh main menu scene object, started.
    void OpenMenu() {
        if (menu != nullptr) engine::GameObject::Destroy(menu->gameObject());
        // Lets the old menu go before a new one is created. The manager is set before the next
        // Step, in which the new menu starts.
        Step();
        menu = &engine::GameObject::Create("MainMenu").AddComponent<game::MainMenu>();
        menu->SetParts({manager, nullptr, nullptr});
        Step();
    }
    game::DummyReviewsClient* client = nullptr;
    game::MainMenu* menu = nullptr;
};

TEST_F(ReviewOnReturnTest, AttemptedOnReturningFromARaceAndOnlyOnce) {
    DataManager::SetTrackGames("ribbon", 25);
    OpenMenu();
    EXPECT_EQ(client->Launches(), 0) << "no race in this run yet: the menu came from the loader";
    EXPECT_FALSE(DataManager::ReviewAttempted());

    manager->SetGamesInSession(1);
    OpenMenu();
    EXPECT_EQ(client->Launches(), 1);
    EXPECT_TRUE(DataManager::ReviewAttempted());

    manager->SetGamesInSession(2);
    OpenMenu();
    EXPECT_EQ(client->Launches(), 1) << "once per installation";
    // Lets pending saves finish before the fixture is torn down.
    DataManager::WaitForSaves();
}

}  // namespace
