// The game's own terms and privacy policy: the text format, the shipped
// pages in every language, and where a link takes the player.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "engine/locale/Localization.h"
#include "engine/ui/ScrollView.h"
#include "game/core/Deployment.h"
#include "game/core/Pages.h"
#include "game/privacy/LegalPage.h"
#include "game/privacy/PagePopup.h"
#include "game/ui/Popup.h"
#include "tests/privacy/PrivacySceneFixture.h"

namespace {

using game::LegalPage;
using Block = game::LegalPage::Block;
using Style = game::LegalPage::Block::Style;

// The input mixes line endings, blank lines, continuations and a last line without a newline, and
// the expected blocks show how each is treated.
TEST(LegalPageText, TitleHeadingsParagraphsAndItems) {
    const auto page = LegalPage::Parse(
        "# Title\r\n"
        "\n"
        "First line\n"
        "continues.  \n"
        "\n"
        "## Heading\n"
        "- one\n"
        "  more of one\n"
        "- two\n"
        "\n"
        "\n"
        "# not a second title\n"
        "Last");
    // The first line ends in a carriage return and a newline, and neither may stay in the title.
    EXPECT_EQ(page.title, "Title");
    // Lines that follow each other join with one space, and trailing spaces go: "First line" and
    // "continues.  " become "First line continues.". The indented line continues its item. A blank
    // line ends a block, and two in a row add no empty one. Once the title is taken, a line
    // starting with a single # is ordinary text and joins with "Last".
    EXPECT_EQ(page.blocks, (std::vector<Block>{{Style::Paragraph, "First line continues."},
                                               {Style::Heading, "Heading"},
                                               {Style::Item, "one more of one"},
                                               {Style::Item, "two"},
                                               {Style::Paragraph, "# not a second title Last"}}));
    EXPECT_TRUE(LegalPage::Parse("").blocks.empty());
}

// English is the reference. The other languages must match it block by block in style, not in
// text.
TEST(LegalPageText, EveryLanguageShipsBothPagesWithTheSameOutline) {
    engine::Paths::SetContentDir(LANELOOP_TEST_CONTENT_DIR);
    for (const auto kind : {LegalPage::Kind::Terms, LegalPage::Kind::PrivacyPolicy}) {
        const auto english = LegalPage::Load(kind, "en");
        // Without this, two empty pages would count as having the same outline.
        ASSERT_FALSE(english.blocks.empty());
        for (const std::string& language : engine::Localization::AvailableLanguages()) {
            SCOPED_TRACE(language);
            // Load falls back to English for a language without pages, so a missing translation
            // would pass the checks below. Only the file itself shows that it ships.
            ASSERT_TRUE(std::filesystem::exists(LegalPage::File(kind, language)));
            const auto page = LegalPage::Load(kind, language);
            EXPECT_FALSE(page.title.empty());
            // Equal sizes are required before the loop indexes both lists with the same i.
            ASSERT_EQ(page.blocks.size(), english.blocks.size());
            for (std::size_t i = 0; i < page.blocks.size(); ++i) EXPECT_EQ(page.blocks[i].style, english.blocks[i].style);
        }
    }
    EXPECT_EQ(LegalPage::Load(LegalPage::Kind::Terms, "xx").title, LegalPage::Load(LegalPage::Kind::Terms, "en").title)
        << "a language without pages reads English";
}

// Builds the loader scene for each test, so links are followed through the real flow and pages
// open in the real popup.
class LegalPagesOpen : public privacytest::PrivacySceneTest {
protected:
    // The base class comes first because it creates the display, the input and the opener that
    // records addresses. The frame at the end lets the new objects start before a test uses them.
    void SetUp() override {
        PrivacySceneTest::SetUp();
        BuildLoader();
        Step();
    }
    // Starts from the current settings and changes two addresses, so the geo service set up by the
    // base class stays configured.
    static void UsePages(const std::string& terms, const std::string& policy) {
        game::DeploymentSettings settings = game::Deployment::Settings();
        settings.TermsUrl = terms;
        settings.PrivacyPolicyUrl = policy;
        game::Deployment::SetForTests(settings);
    }
    game::PagePopup& Page() { return *Find("PagePopup").GetComponent<game::PagePopup>(); }
    // The 40 frames let the closing animation finish, so Shown is false afterwards.
    void Close() {
        Tap("PagePopup/Window/Face/closeButton");
        Step(40);
    }
};

TEST_F(LegalPagesOpen, AConfiguredHttpsAddressOpensTheBrowserElseTheGameShowsItsPage) {
    struct Case {
        const char* what;
        std::string url;
        bool terms;
        std::vector<std::string> opened;
        bool inGame;
    };
    // An address either reaches the opener or leaves the page to the game, never both. The file
    // address is treated as if none were set.
    const std::vector<Case> cases = {
        {"terms as shipped: no address", "", true, {}, true},
        {"policy as shipped", "", false, {}, true},
        {"an https address", "https://example.org/terms", true, {"https://example.org/terms"}, false},
        {"an address that may not be opened", "file:///etc/passwd", false, {}, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Only the link under test gets the address. If the flow read the other setting, the https
        // row would show the page in the game.
        UsePages(c.terms ? c.url : "", c.terms ? "" : c.url);
        // The list grows over the whole test, so the previous row's address must go first.
        opened.clear();
        if (c.terms) flow->NavigateToTerms();
        else flow->NavigateToPrivacyPolicy();
        Step(40);
        EXPECT_EQ(opened, c.opened);
        EXPECT_EQ(Shown("PagePopup"), c.inGame);
        if (Shown("PagePopup")) Close();
        // Each row must start without a popup, or one left open could pass for the next row's
        // page.
        EXPECT_FALSE(Shown("PagePopup"));
    }
}

TEST_F(LegalPagesOpen, BothPagesInBothLanguagesScrollFromTheTop) {
    UsePages("", "");
    for (const char* language : {"en", "de"}) {
        engine::Localization::SetLanguage(language);
        for (const auto kind : {LegalPage::Kind::Terms, LegalPage::Kind::PrivacyPolicy}) {
            const bool terms = kind == LegalPage::Kind::Terms;
            SCOPED_TRACE(std::string(language) + (terms ? " terms" : " policy"));
            if (terms) flow->NavigateToTerms();
            else flow->NavigateToPrivacyPolicy();
            // Shot runs 40 frames even when no picture is saved, so the popup is open and laid out
            // before it is measured.
            Shot(std::string("page-") + (terms ? "terms-" : "privacy-") + language);
            engine::ScrollView* scroll = Page().Scroll();
            ASSERT_NE(scroll, nullptr);
            // Except in the first round, the last page was left at its end, so this also shows
            // that opening a page goes back to the top.
            EXPECT_FLOAT_EQ(scroll->ScrollPosition(), 0.0f);
            // Lower bounds for the scroll distance, which would be near zero if the text were cut
            // off or not laid out.
            EXPECT_GT(scroll->MaxScroll(), terms ? 200.0f : 2000.0f) << "the whole page is laid out";
            input->InjectKeyDown(SDLK_END);
            Step();
            EXPECT_FLOAT_EQ(scroll->ScrollPosition(), scroll->MaxScroll());
            Close();
            // The page was closed at its end. If it still took keys, Home and Page Down would
            // leave it near the top. The scroll view is read after closing, so the popup must
            // outlive its closing.
            input->InjectKeyDown(SDLK_HOME);
            input->InjectKeyDown(SDLK_PAGEDOWN);
            Step();
            EXPECT_FLOAT_EQ(scroll->ScrollPosition(), scroll->MaxScroll()) << "a closed page takes no keys";
        }
    }
}

}  // namespace
