// The desktop review client: our own dialog, a store page only on a good rating.
#include <gtest/gtest.h>

#include "engine/locale/Localization.h"
#include "engine/ui/Text.h"
#include "game/core/Deployment.h"
#include "game/ui/DesktopReviewsClient.h"
#include "game/ui/ReviewPopup.h"
#include "tests/ui/PopupsFixture.h"

namespace {

// Runs the review client's routine on an empty host component and plays the player by tapping the
// dialog's buttons. The client is given a function that records addresses, so the tests compare
// that list and no browser opens. The store address sits in shared deployment settings: SetUp
// replaces it and TearDown resets it, or it would leak into other tests. A second fixture draws
// the dialog in English and German and checks its title.
class Host : public engine::Component {};

class ReviewDialogTest : public popuptest::PopupsTest {
protected:
    void SetUp() override {
        // A copy of the current settings, so that only the store address differs from them.
        game::DeploymentSettings settings = game::Deployment::Settings();
        settings.ReviewUrl = "https://store.example.com/laneloop";
        game::Deployment::SetForTests(settings);
        host = &engine::GameObject::Create("MainMenu").AddComponent<Host>();
    }
    void TearDown() override { game::Deployment::ResetForTests(); }
    // Looked up by name at each call, since the dialog is destroyed after a choice; null then
    // means it is gone.
    engine::GameObject* Dialog() { return world.Find(game::ReviewPopup::TemplateName); }

    std::vector<std::string> opened;
    // The lambda writes to opened through this, so opened is declared first: it is built before
    // the client and outlives it.
    game::DesktopReviewsClient client{[this](const std::string& url) { opened.push_back(url); }};
    Host* host = nullptr;
};

TEST_F(ReviewDialogTest, AGoodRatingOpensTheStorePageAndNotNowDoesNot) {
    struct Case {
        const char* button;
        std::vector<std::string> opened;
    };
    const Case cases[] = {{"RateButton", {"https://store.example.com/laneloop"}}, {"LaterButton", {}}};
    for (const auto& c : cases) {
        // Both cases share one fixture, so the address recorded for RateButton must go before
        // LaterButton is expected to record none.
        opened.clear();
        static_cast<void>(host->StartRoutine(client.Launch()));
        Settle();
        engine::GameObject* dialog = Dialog();
        ASSERT_NE(dialog, nullptr) << c.button;
        EXPECT_EQ(dialog->FindChild("Title")->GetComponent<engine::Text>()->GetText(), "Enjoying Laneloop?");
        EXPECT_TRUE(opened.empty()) << "nothing opens before the player chose";
        Tap(*dialog->FindChild(c.button));
        Settle();
        // Asks the world again, because the local dialog pointer dangles by now.
        EXPECT_EQ(Dialog(), nullptr) << c.button << ": the dialog is gone";
        EXPECT_EQ(opened, c.opened) << c.button;
    }
}

TEST_F(ReviewDialogTest, WithoutAStorePageARatingOpensNothing) {
    game::DeploymentSettings settings = game::Deployment::Settings();
    // Overrides the address that SetUp put in, before the client is launched.
    settings.ReviewUrl.clear();
    game::Deployment::SetForTests(settings);
    static_cast<void>(host->StartRoutine(client.Launch()));
    Settle();
    ASSERT_NE(Dialog(), nullptr);
    Tap(*Dialog()->FindChild("RateButton"));
    Settle();
    EXPECT_EQ(Dialog(), nullptr);
    EXPECT_TRUE(opened.empty());
}

}  // namespace

namespace {

// The dialog drawn headless in each language; LANELOOP_REVIEW_SHOT=DIR keeps the pictures.
class ReviewDialogDrawing : public uitest::UiDrawingTest {};

TEST_F(ReviewDialogDrawing, ReadsInEveryLanguage) {
    // The language is shared by the whole process, so it is put back at the end.
    const std::string before = engine::Localization::Language();
    for (const char* language : {"en", "de"}) {
        engine::Localization::SetLanguage(language);
        // Templates are cleared at the end of each pass, so the dialog must be registered again
        // before it can be instantiated.
        game::ReviewPopup::Register();
        engine::GameObject* root = engine::Templates::Instantiate(game::ReviewPopup::TemplateName, canvasObject);
        ASSERT_NE(root, nullptr);
        root->GetComponent<game::ReviewPopup>()->Show(nullptr);
        Step(30);
        world.Render();
        if (const char* dir = std::getenv("LANELOOP_REVIEW_SHOT")) {
            display->SavePng(std::string(dir) + "/review-" + language + ".png");
        }
        const std::string title = root->FindChild("Title")->GetComponent<engine::Text>()->GetText();
        // Anything but "en" is compared with the German title; a third language in the loop needs
        // its own expected text here.
        EXPECT_EQ(title, std::string(language) == "en" ? "Enjoying Laneloop?" : "Gefällt dir Laneloop?");
        engine::GameObject::Destroy(*root);
        Step();
        engine::Templates::Clear();
    }
    engine::Localization::SetLanguage(before);
}

}  // namespace
