/*
 * Checks how themes are handed out, loaded and parsed. The manager tests run in a test world and
 * feed ThemeManager a generated set, while the loader tests read the shipped JSON and a temporary
 * file rewritten for each malformed case. Failures are judged by the message the loader throws,
 * which has to point at the faulty element.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <set>

#include "engine/core/Paths.h"
#include "game/race/scene/ThemeManager.h"
#include "tests/support/WorldFixture.h"

namespace {

using game::ColorTheme;
using game::ThemeManager;

// Titles are distinct ("main", then "t0", "t1" and so on), so a test can tell from the title alone
// which theme it was given.
game::ThemeSet Themes(int games) {
    game::ThemeSet set;
    set.mainTheme.titlename = "main";
    for (int i = 0; i < games; ++i) {
        ColorTheme t;
        t.titlename = "t";
        t.titlename += std::to_string(i);
        set.gameThemes.push_back(t);
    }
    return set;
}

class ThemeManagerTest : public testsupport::WorldTest {};

TEST_F(ThemeManagerTest, CycleOfFiveScenesWithThreeThemes) {
    ThemeManager* tm = nullptr;
    {
        // The scope stays open while the component is added and given its themes, and closes
        // before the first theme is asked for.
        engine::World::ConstructionScope scope(world);
        tm = &engine::GameObject::Create("themes").AddComponent<ThemeManager>();
        tm->SetThemes(Themes(3));
    }
    std::vector<std::string> got;
    // Three game themes plus the main one make a cycle of four, so the fifth call, got[4], is the
    // main theme again.
    for (int i = 0; i < 5; ++i) got.push_back(tm->GetNextTheme().titlename);
    EXPECT_EQ(got[0], "main");
    EXPECT_EQ(got[4], "main");
    // Compared as sets because the shuffled order is not known in advance; each game theme must
    // still turn up once.
    EXPECT_EQ((std::set<std::string>{got[1], got[2], got[3]}), (std::set<std::string>{"t0", "t1", "t2"}));
    // The shuffle is made once: the next round repeats the same order.
    for (int i = 0; i < 3; ++i) EXPECT_EQ(tm->GetNextTheme().titlename, got[static_cast<std::size_t>(i + 1)]);
}

// The first manager stays the instance and persists. The second one's object is looked up only
// after a frame has run, by which time it must be gone.
TEST_F(ThemeManagerTest, SecondInstanceRemovesItself) {
    auto& first = engine::GameObject::Create("a").AddComponent<ThemeManager>();
    engine::GameObject::Create("b").AddComponent<ThemeManager>();
    Step();
    EXPECT_EQ(ThemeManager::Instance(), &first);
    EXPECT_EQ(world.Find("b"), nullptr);
    EXPECT_TRUE(first.gameObject().Persistent());
}

TEST_F(ThemeManagerTest, ShippedThemesLoadAndThereAreAtLeastSix) {
    const auto set = game::LoadThemes(engine::Paths::ContentDir() / "themes" / "themes.json");
    EXPECT_GE(set.gameThemes.size(), 6u);
    EXPECT_EQ(set.mainTheme.titlename, "Meadow");
}

TEST(ColorThemeTest, MalformedFilesNameTheElement) {
    struct Case {
        const char* json;
        const char* says;
    };
    const std::vector<Case> cases = {
        {"{", "not valid JSON"},
        {R"({"gameThemes": []})", "mainTheme missing"},
        {R"({"mainTheme": {"titlename": "m", "background": "#000000", "counterCircle": "#000000"}, "gameThemes": []})",
         "mainTheme.counterNeedle: missing"},
        {R"({"mainTheme": {"titlename": "m", "background": "red", "counterCircle": "#000000", "counterNeedle": "#000000"}, "gameThemes": []})",
         "mainTheme.background"},
        {R"({"mainTheme": {"titlename": "m", "background": "#000000", "counterCircle": "#000000", "counterNeedle": "#000000"}, "gameThemes": [5]})",
         "gameThemes[0]"},
    };
    const auto dir = std::filesystem::temp_directory_path() / "laneloop-themes-test";
    std::filesystem::create_directories(dir);
    for (const auto& c : cases) {
        const auto file = dir / "themes.json";
        // The temporary stream closes at the end of this statement, so the text is on disk before
        // LoadThemes opens the file. Each pass overwrites the previous case.
        std::ofstream(file) << c.json;
        try {
            game::LoadThemes(file);
            ADD_FAILURE() << "accepted " << c.json;
        } catch (const std::runtime_error& e) {
            // A substring is enough, so the wording around the element's name may change freely.
            EXPECT_NE(std::string(e.what()).find(c.says), std::string::npos) << e.what();
        }
    }
    std::filesystem::remove_all(dir);
}

TEST(ColorThemeTest, ParsesColours) {
    // Six digits give an opaque colour, eight take the last pair as alpha: 0x80 is 128 and 0x40 is
    // 64. Digits may be in either case, while a wrong length or a non-hex digit throws.
    EXPECT_EQ(game::ParseColor("#FF8000"), (engine::Color{255, 128, 0, 255}));
    EXPECT_EQ(game::ParseColor("#ff800040"), (engine::Color{255, 128, 0, 64}));
    EXPECT_THROW(game::ParseColor("#FF80"), std::invalid_argument);
    EXPECT_THROW(game::ParseColor("#GG8000"), std::invalid_argument);
}

}  // namespace
