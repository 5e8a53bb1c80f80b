// The unlock popups of tracks and cars: the offer's texts, the balance
// followed while open, and a purchase that is paid once.
#include <gtest/gtest.h>

#include "MenuFixture.h"
#include "engine/locale/Localization.h"
#include "engine/ui/Text.h"
#include "game/core/App.h"
#include "game/persistence/DataManager.h"
#include "game/ui/Popup.h"
#include "game/ui/menus/Garage.h"
#include "game/ui/menus/GarageCar.h"
#include "game/ui/menus/MenuScreens.h"
#include "game/ui/menus/MenuUI.h"
#include "game/ui/menus/StandardTrackSlide.h"
#include "game/ui/menus/UnlockCarPopup.h"
#include "game/ui/menus/UnlockCelebration.h"
#include "game/ui/menus/UnlockOffer.h"
#include "game/ui/menus/UnlockTrackPopup.h"

namespace {

using game::DataManager;
using game::UnlockOffer;

// Checks the unlock offer from its text to the purchase, for tracks and for cars. Fill is tested
// alone: it replaces each placeholder, even a repeated one, and groups thousands as the language
// does. The fixtures then open the real popups, through a slide and MenuUI for tracks and through
// a garage cell for cars. Payment is tried by tapping and by calling PayAndUnlock directly, so the
// rules must hold without the button. The language is global and is put back to English at the
// end.
TEST(UnlockOfferText, FillsCoinsAndNeedInTheCulturesFormat) {
    engine::Localization::SetLanguage("en");
    EXPECT_EQ(UnlockOffer::Fill("You need {need} more. You have {coins}.", 120, 380), "You need 380 more. You have 120.");
    EXPECT_EQ(UnlockOffer::Fill("{coins}{coins}", 1500, 0), "1,5001,500");
    EXPECT_EQ(UnlockOffer::Fill("no placeholders", 1, 2), "no placeholders");
    engine::Localization::SetLanguage("de");
    EXPECT_EQ(UnlockOffer::Fill("{coins}", 1500, 0), "1.500");
    engine::Localization::SetLanguage("en");
}

// The slide reaches the popup through MenuUI, so the popup has to be registered there before
// UnlockTrack is called. StandardSlide returns a more general type, hence the cast.
class UnlockTrackTest : public menutest::MenuTest {
protected:
    void SetUp() override {
        MenuTest::SetUp();
        engine::World::ConstructionScope scope(world);
        auto& menu = engine::GameObject::Create("MenuUI");
        menuUI = &menu.AddComponent<game::MenuUI>();
        auto& strip = engine::GameObject::Create("Strip", canvas);
        strip.AddComponent<engine::RectTransform>();
        slide = dynamic_cast<game::StandardTrackSlide*>(&game::MenuScreens::StandardSlide(strip));
        popup = &game::MenuScreens::UnlockTrackPopupView(*canvas);
        menuUI->SetUnlockTrackPopup(popup);
    }
    // Sets the balance before the popup opens, so the offer is first shown with these coins, then
    // lets the opening animation end.
    void Open(const game::Track& track, std::int32_t coins) {
        DataManager::SetCoins(coins);
        slide->SetTrack(track);
        slide->UnlockTrack();
        Settle();
    }
    game::MenuUI* menuUI = nullptr;
    game::StandardTrackSlide* slide = nullptr;
    game::UnlockTrackPopup* popup = nullptr;
};

TEST_F(UnlockTrackTest, TooFewCoinsShowWhatIsMissingAndEarningThemOffersThePurchase) {
    Open(StandardTrack(2), 120);  // "dear": 500
    EXPECT_FALSE(popup->Offer().Enough());
    EXPECT_EQ(popup->Offer().price->GetText(), "500");
    // Looks for the numbers alone, leaving the wording free: 500 - 120 = 380 missing, 120 owned.
    const std::string text = popup->Offer().notEnoughText->GetText();
    EXPECT_NE(text.find("380"), std::string::npos) << text;
    EXPECT_NE(text.find("120"), std::string::npos) << text;
    EXPECT_FALSE(Tap("UnlockTrackPopup/payButton"));

    // 120 + 380 = 500, exactly the price, so an equal balance is enough. The popup is open all
    // along and has to follow the change without being opened again.
    manager->AddCoins(380);
    Step();
    EXPECT_TRUE(popup->Offer().Enough());
    EXPECT_NE(popup->Offer().enoughText->GetText().find("500"), std::string::npos);
}

TEST_F(UnlockTrackTest, ADoubleTapPaysOnce) {
    Open(StandardTrack(1), 500);  // "cheap": 200
    ASSERT_TRUE(Tap("UnlockTrackPopup/payButton"));
    EXPECT_TRUE(DataManager::TrackExists("cheap"));
    EXPECT_EQ(DataManager::Coins(), 300);
    // The popup takes taps while it closes: the second one buys nothing.
    Tap("UnlockTrackPopup/payButton");
    popup->PayAndUnlock();
    EXPECT_EQ(DataManager::Coins(), 300);
    Settle();
    EXPECT_FALSE(popup->gameObject().GetComponent<game::Popup>()->IsShown());
    EXPECT_TRUE(slide->GetParts().purchasedGroup->ActiveSelf());
}

TEST_F(UnlockTrackTest, PayingWithoutTheCoinsBuysNothing) {
    // One coin short of the price of 500, and paid past the button, so PayAndUnlock has to check
    // the balance itself.
    Open(StandardTrack(2), 499);
    popup->PayAndUnlock();
    EXPECT_FALSE(DataManager::TrackExists("dear"));
    EXPECT_EQ(DataManager::Coins(), 499);
}

class UnlockCarTest : public menutest::MenuTest {
protected:
    void SetUp() override {
        MenuTest::SetUp();
        {
            engine::World::ConstructionScope scope(world);
            garage = &game::MenuScreens::GarageView(*canvas);
        }
        // Set before the garage is shown, so that the tutorial popup does not come up over the
        // cells.
        game::PreferencesManager::SetGarageTutorialSeen(true);
        Step();
        garage->Show();
        Settle();
    }
    // Returns null for an id without a cell. The tests use the result directly, so they may pass
    // just ids from the catalogue.
    game::GarageCar* Cell(const std::string& id) {
        for (auto* cell : canvas->GetComponentsInChildren<game::GarageCar>()) {
            if (cell->GetCar().id == id) return cell;
        }
        return nullptr;
    }
    game::Garage* garage = nullptr;
};

TEST_F(UnlockCarTest, PaidOnceAtTheHigherFrameRateAndTheThumbnailChangesOnceClosed) {
    DataManager::SetCoins(1000);
    EXPECT_FALSE(Visible("Garage/priced/CarShadow")) << "a see-through locked car shows no shadow through it";
    ASSERT_TRUE(Tap("Garage/priced"));
    EXPECT_EQ(game::App::TargetFrameRate(), game::App::FpsIncreased);
    Settle();
    ASSERT_TRUE(Tap("UnlockCarPopup/payButton"));
    // The normal rate returns with the payment, before the closing animation has ended.
    EXPECT_EQ(game::App::TargetFrameRate(), game::App::FpsNormal);
    garage->GetUnlockCarPopup()->PayAndUnlock();
    // 1000 - 300 = 700: the direct call while the popup closes takes no second payment.
    EXPECT_EQ(DataManager::Coins(), 700);
    EXPECT_TRUE(DataManager::CarExists("priced"));
    // The car is already owned in the saved data, while its cell keeps the locked look until the
    // popup has closed.
    EXPECT_FALSE(Cell("priced")->Purchased());  // still closing
    Settle();
    EXPECT_TRUE(Cell("priced")->Purchased());
    EXPECT_TRUE(Visible("Garage/priced/CarShadow"));
}

TEST_F(UnlockCarTest, ClosingWithoutBuyingRestoresTheFrameRate) {
    DataManager::SetCoins(10);
    ASSERT_TRUE(Tap("Garage/pricier"));
    Settle();
    EXPECT_FALSE(garage->GetUnlockCarPopup()->Offer().Enough());
    ASSERT_TRUE(Tap("UnlockCarPopup/closeButton"));
    EXPECT_EQ(game::App::TargetFrameRate(), game::App::FpsNormal);
    garage->GetUnlockCarPopup()->PayAndUnlock();  // not enough coins
    EXPECT_FALSE(DataManager::CarExists("pricier"));
    EXPECT_EQ(DataManager::Coins(), 10);
}

// Favourited on a cell tells whether the car races, IsFavourite on the car whether it is marked.
// They differ when nothing is marked, as then both free cars race.
TEST_F(UnlockCarTest, AFreeCarTogglesItsPlaceInTheRacesAndOpensNoPopup) {
    // No marks yet: both free cars race and show the tick.
    EXPECT_TRUE(Cell("free-a")->Favourited());
    EXPECT_TRUE(Cell("free-b")->Favourited());
    ASSERT_TRUE(Tap("Garage/free-a"));
    EXPECT_FALSE(Cell("free-a")->Favourited());
    EXPECT_TRUE(Cell("free-b")->Favourited()) << "the other one stays in the races";
    EXPECT_FALSE(CarAt(0).IsFavourite());
    Settle();
    EXPECT_FALSE(Visible("UnlockCarPopup/closeButton"));
    ASSERT_TRUE(Tap("Garage/free-a"));
    EXPECT_TRUE(Cell("free-a")->Favourited());
    EXPECT_FALSE(CarAt(0).IsFavourite()) << "all in again reads as none marked";
}

TEST_F(UnlockCarTest, TheOfferNamesTheCarAndBuyingItCelebratesBriefly) {
    DataManager::SetCoins(1000);
    ASSERT_TRUE(Tap("Garage/priced"));
    Settle();
    const UnlockOffer& offer = garage->GetUnlockCarPopup()->Offer();
    // Checked first, because the next line reads the label through this pointer.
    ASSERT_NE(offer.name, nullptr);
    EXPECT_EQ(offer.name->GetText(), CarAt(2).name);
    ASSERT_TRUE(Tap("UnlockCarPopup/payButton"));
    // Searches anew at each call, so no pointer to a celebration is kept after it has removed
    // itself.
    auto celebrations = [&] { return canvas->GetComponentsInChildren<game::UnlockCelebration>(); };
    ASSERT_EQ(celebrations().size(), 1u);
    EXPECT_TRUE(Visible("UnlockCelebration/Banner/Name")) << "it names what was bought";
    Settle();  // the popup has closed
    EXPECT_TRUE(Tap("Garage/free-a")) << "the garage still takes taps under it";
    // Turns the duration in seconds into frames at 60 per second. The cast drops a fraction, which
    // the 10 extra frames cover.
    Step(static_cast<int>(game::UnlockCelebration::Duration * 60.0f) + 10);
    EXPECT_TRUE(celebrations().empty()) << "gone by itself";
}

}  // namespace
