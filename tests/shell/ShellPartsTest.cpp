// Page links (https only) and the way out of the topmost screen.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "game/core/Deployment.h"
#include "game/ui/BackAction.h"
#include "game/core/Pages.h"
#include "game/ui/Panel.h"
#include "game/ui/Popup.h"
#include "game/ui/PopupTemplates.h"
#include "game/ui/Widgets.h"
#include "tests/support/WorldFixture.h"

namespace {

using game::Pages;

// Runs each address through Open() with a recording opener, and checks both the result and whether
// the opener was reached.
TEST(Pages, OnlyHttpsAddressesAreOpened) {
    struct Case {
        const char* url;
        bool opened;
    };
    const Case cases[] = {
        {"https://laneloop.example/terms", true},
        {"HTTPS://laneloop.example/privacy?lang=de", true},
        {"http://laneloop.example/terms", false},
        {"file:///etc/passwd", false},
        {"javascript:alert(1)", false},
        {"https://", false},
        {"https://a.example/ x", false},
        {"https://a.example/\nfile:///x", false},
        {"", false},
    };
    std::vector<std::string> opened;
    // Takes the place of the real opener, so no browser starts. It always reports success, so a
    // false from Open() can only come from the address check.
    Pages::SetOpenerForTests([&](const std::string& url) {
        opened.push_back(url);
        return true;
    });
    for (const Case& c : cases) {
        opened.clear();
        EXPECT_EQ(Pages::Open("page", c.url), c.opened) << c.url;
        // The result alone would not show that a refused address was kept from the opener.
        EXPECT_EQ(opened.size(), c.opened ? 1u : 0u) << c.url;
    }
    // The opener is static and holds a reference to the local list, so it must be gone before the
    // list is.
    Pages::SetOpenerForTests(nullptr);
}

TEST(Pages, TheLinksOpenTheirDeploymentAddresses) {
    game::DeploymentSettings settings;
    settings.TermsUrl = "https://t.example/";
    settings.PrivacyPolicyUrl = "https://p.example/";
    settings.CloudHelpUrl = "http://c.example/";  // refused
    settings.GameDataHelpUrl = "https://g.example/";
    game::Deployment::SetForTests(settings);
    std::vector<std::string> opened;
    Pages::SetOpenerForTests([&](const std::string& url) {
        opened.push_back(url);
        return true;
    });
    EXPECT_TRUE(Pages::OpenTerms());
    EXPECT_TRUE(Pages::OpenPrivacyPolicy());
    EXPECT_FALSE(Pages::OpenCloudHelp());
    EXPECT_TRUE(Pages::OpenGameDataHelp());
    // The http address is missing and the others stand in call order, so each link used its own
    // setting.
    EXPECT_EQ(opened, (std::vector<std::string>{"https://t.example/", "https://p.example/", "https://g.example/"}));
    Pages::SetOpenerForTests(nullptr);
    // The settings are static too and would otherwise reach later tests.
    game::Deployment::ResetForTests();
}

TEST(Deployment, PageAddressesComeFromTheFileAndTheEnvironment) {
    // The lookup stands for the environment and knows a single variable, so every other address
    // has to come from the file.
    const auto loaded = game::Deployment::Load(LANELOOP_TEST_CONTENT_DIR, [](const std::string& name) -> std::optional<std::string> {
        if (name == "LANELOOP_TERMS_URL") return std::string("https://override.example/terms");
        return std::nullopt;
    });
    EXPECT_TRUE(loaded.errors.empty());
    // The environment wins over the file.
    EXPECT_EQ(loaded.settings.TermsUrl, "https://override.example/terms");
    EXPECT_EQ(loaded.settings.PrivacyPolicyUrl, "") << "shipped empty: the game shows its own page";
    EXPECT_FALSE(loaded.settings.CloudHelpUrl.empty());
    EXPECT_FALSE(loaded.settings.GameDataHelpUrl.empty());
}

// Gives each test a canvas to build popups and panels on.
class BackActionTest : public testsupport::WorldTest {
protected:
    // GameObject::Create() takes no world, so the scope names the one to build in.
    BackActionTest() {
        engine::World::ConstructionScope scope(world);
        canvas = &engine::GameObject::Create("Canvas");
        canvas->AddComponent<engine::Canvas>();
    }
    // The base class, and the world with it, is still alive here, so the objects go first.
    ~BackActionTest() override { world.DestroyAll(); }
    // A popup with a close button that counts its presses; with a way out, or one that waits for an answer.
    game::Popup& MakePopup(const char* name, bool wayOut, int& presses) {
        engine::World::ConstructionScope scope(world);
        const auto shell = game::PopupTemplates::BuildShell(name, canvas, {600.0f, 400.0f});
        auto close = game::Widgets::RoundButton("closeButton", shell.face, {0.5f, 0.5f}, {0.0f, 0.0f}, {300.0f, 100.0f}, "x",
                                                game::Palette::Quiet, game::Palette::QuietDark);
        // The counter is held by reference and must outlive the last press.
        close.button->OnClick().Add([&presses] { ++presses; });
        // The close button is there either way; only a BackAction makes it a way out.
        if (wayOut) shell.root->AddComponent<game::BackAction>().SetButton(close.button);
        return *shell.popup;
    }
    engine::GameObject* canvas = nullptr;
};

TEST_F(BackActionTest, TheTopmostShownPopupDecides) {
    int below = 0, question = 0, top = 0;
    // Created in the same order as they are shown later, so this test does not tell which of the
    // two orders makes a popup the topmost.
    game::Popup& first = MakePopup("Below", true, below);
    game::Popup& asking = MakePopup("Question", false, question);
    game::Popup& last = MakePopup("Top", true, top);
    Step();
    EXPECT_FALSE(game::BackAction::PressTopmost(world));  // nothing shown

    first.Show();
    Step();
    EXPECT_TRUE(game::BackAction::PressTopmost(world));
    EXPECT_EQ(below, 1);

    asking.Show();
    Step();
    // A shown popup without a way out blocks the press; it is not skipped in favour of the one
    // below, whose count stays at 1.
    EXPECT_FALSE(game::BackAction::PressTopmost(world));  // the question waits for its answer
    EXPECT_EQ(below, 1);
    EXPECT_EQ(question, 0);

    // All three are up now, and the new top one takes the press although the question is still
    // open beneath it.
    last.Show();
    Step();
    EXPECT_TRUE(game::BackAction::PressTopmost(world));
    EXPECT_EQ(top, 1);
}

TEST_F(BackActionTest, EscapeReadsAsTheMessagesOk) {
    // A Ref, not a plain reference, because the popup may be destroyed once it is closed.
    engine::Ref<game::Popup> popup;
    {
        engine::World::ConstructionScope scope(world);
        // No BackAction is added here: the template has to bring its own.
        popup = game::PopupTemplates::BuildMessagePopup(canvas).GetComponent<game::Popup>();
    }
    Step();
    popup->Show();
    // Thirty frames leave time for the popup to open, and later to close.
    Step(30);
    ASSERT_TRUE(popup->IsShown());
    EXPECT_TRUE(game::BackAction::PressTopmost(world));
    Step(30);
    EXPECT_TRUE(!popup || !popup->IsShown());  // a closed message goes
}

TEST_F(BackActionTest, APanelsWayOutCountsWhileItIsVisibleAndTheFirstLiveButtonIsTaken) {
    int back = 0, spare = 0;
    engine::Button* first = nullptr;
    game::Panel* panel = nullptr;
    {
        engine::World::ConstructionScope scope(world);
        auto& root = game::Widgets::Stretched("Garage", canvas);
        root.AddComponent<engine::CanvasGroup>();
        panel = &root.AddComponent<game::Panel>();
        // Hidden at first, so the first press must find nothing although the buttons exist.
        panel->SetVisibleAtStart(false);
        auto a = game::Widgets::RoundButton("closeButton", &root, {0.5f, 0.5f}, {0.0f, 0.0f}, {300.0f, 100.0f}, "a",
                                            game::Palette::Quiet, game::Palette::QuietDark);
        auto b = game::Widgets::RoundButton("homeButton", &root, {0.5f, 0.5f}, {0.0f, 200.0f}, {300.0f, 100.0f}, "b",
                                            game::Palette::Quiet, game::Palette::QuietDark);
        a.button->OnClick().Add([&back] { ++back; });
        b.button->OnClick().Add([&spare] { ++spare; });
        auto& action = root.AddComponent<game::BackAction>();
        // The order matters: the first button is preferred, the added one is only used when the
        // first is not live.
        action.SetButton(a.button);
        action.AddButton(b.button);
        first = a.button;
    }
    Step();
    EXPECT_FALSE(game::BackAction::PressTopmost(world));
    panel->Show();
    Step();
    EXPECT_TRUE(game::BackAction::PressTopmost(world));
    // With its object inactive the first button no longer counts, so the next press falls to the
    // second.
    first->gameObject().SetActive(false);
    Step();
    EXPECT_TRUE(game::BackAction::PressTopmost(world));
    // One press each: the first went to the close button alone, the second to the home button
    // alone.
    EXPECT_EQ(back, 1);
    EXPECT_EQ(spare, 1);
}

}  // namespace
