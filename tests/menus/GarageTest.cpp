// The garage from the menu: the tutorial on the first opening only, and a
// cloud save asked for only when the favourites really changed.
#include <gtest/gtest.h>

#include "MenuFixture.h"
#include "game/audio/AudioManager.h"
#include "game/manager/GameManager.h"
#include "game/persistence/PreferencesManager.h"
#include "game/shell/MainMenu.h"
#include "game/ui/Popup.h"
#include "game/ui/menus/Garage.h"
#include "game/ui/menus/MenuScreens.h"

namespace {

class GarageTest : public menutest::MenuTest {
protected:
    void SetUp() override {
        MenuTest::SetUp();
        // The manager gets a plain pointer to a member of the fixture. That member outlives it,
        // since TearDown destroys the world before the fixture's members go.
        manager->SetCloudSave(&cloud, cloudLife);
        engine::World::ConstructionScope scope(world);
        // The callback reads menu when it runs, not when it is created, so the garage can be built
        // before the menu is assigned.
        garage = &game::MenuScreens::GarageView(*canvas, [this] { menu->HideGarage(); });
        menu = &engine::GameObject::Create("MainMenu").AddComponent<game::MainMenu>();
        menu->SetParts({manager, nullptr, nullptr});
        menu->SetGarage(garage);
    }
    // Counts the saves the menu asks for.
    struct CountingCloud : game::ICloudSaveRequests {
        void StartCloudSave() override {}
        void RequestCloudSave() override { ++saves; }
        void EnableSyncOnResume() override {}
        bool SaveUnderWay() const override { return false; }
        int saves = 0;
    };
    CountingCloud cloud;
    std::shared_ptr<const bool> cloudLife = std::make_shared<const bool>(true);
    // A failed ASSERT leaves just this helper and the test goes on, so the car's id is printed
    // with the failure.
    void Toggle(const std::string& carId) { ASSERT_TRUE(Tap("Garage/" + carId)) << carId; }
    game::Garage* garage = nullptr;
    game::MainMenu* menu = nullptr;
};

TEST_F(GarageTest, TheTutorialShowsOnTheFirstOpeningOnly) {
    Step();
    menu->ShowGarage();
    Settle();
    EXPECT_TRUE(Visible("GarageTutorialPopup/okButton"));
    EXPECT_TRUE(game::PreferencesManager::GarageTutorialSeen());
    ASSERT_TRUE(Tap("GarageTutorialPopup/okButton"));
    Settle();
    menu->HideGarage();
    Settle();
    menu->ShowGarage();
    Settle();
    EXPECT_FALSE(Visible("GarageTutorialPopup/okButton"));
    EXPECT_TRUE(garage->IsShown());
}

TEST_F(GarageTest, ACloudSaveIsAskedForOnlyWhenTheFavouritesChanged) {
    // Without this the first opening would bring up the tutorial popup over the cars to be tapped.
    game::PreferencesManager::SetGarageTutorialSeen(true);
    Step();
    menu->ShowGarage();
    Settle();
    ASSERT_TRUE(Tap("garage/closeButton"));
    EXPECT_FALSE(garage->IsShown());
    EXPECT_EQ(cloud.saves, 0);

    menu->ShowGarage();
    Settle();
    Toggle("free-a");
    // What counts is the set of favourites at closing compared with opening, not the number of
    // taps.
    Toggle("free-a");  // and back
    menu->HideGarage();
    EXPECT_EQ(cloud.saves, 0);

    menu->ShowGarage();
    Settle();
    Toggle("free-b");  // out of the races: the other one is marked
    menu->HideGarage();
    EXPECT_EQ(cloud.saves, 1);
    EXPECT_EQ(game::MainMenu::HashFavouriteCars(), "free-a");
}

}  // namespace
