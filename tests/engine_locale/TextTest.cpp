#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <fstream>

#include "LocaleFixture.h"
#include "engine/locale/Message.h"
#include "engine/locale/StringTable.h"

using engine::Localization;
using engine::Message;

TEST_F(LocaleTest, ShippedTablesLookUpPerLanguage) {
    Localization::SetLanguage("en");
    EXPECT_EQ(Localization::Text("common.cancel"), "Cancel");
    Localization::SetLanguage("de");
    EXPECT_EQ(Localization::Text("common.cancel"), "Abbrechen");
    EXPECT_EQ(Localization::Text("common.close"), "Schließen");
}

TEST_F(LocaleTest, EveryShippedLanguageHasEveryEnglishKey) {
    // A key added to English only would show English in the middle of German screens.
    auto keys = [](const std::string& language) {
        const auto table = engine::StringTable::Load(engine::Paths::ContentDir() / "strings" / (language + ".json"));
        EXPECT_TRUE(table.has_value()) << language;
        std::set<std::string> out;
        if (table) for (const auto& [k, v] : table->Entries()) out.insert(k);
        return out;
    };
    const auto english = keys("en");
    EXPECT_FALSE(english.empty());
    for (const auto& language : Localization::AvailableLanguages()) EXPECT_EQ(keys(language), english) << language;
}

TEST_F(LocaleTest, MissingTextFallsBackToEnglishThenToTheKeyLoggedOnce) {
    UseTables({{"en", R"({"a": "A en", "b": "B en"})"}, {"de", R"({"a": "A de"})"}});
    Localization::SetLanguage("de");
    auto& log = CaptureLog();
    EXPECT_EQ(Localization::Text("a"), "A de");
    EXPECT_EQ(Localization::Text("b"), "B en");
    EXPECT_TRUE(log.empty());  // English standing in is not worth a line
    EXPECT_EQ(Localization::Text("c"), "c");
    EXPECT_EQ(Localization::Text("c"), "c");
    EXPECT_EQ(Localization::Text("d"), "d");
    ASSERT_EQ(log.size(), 2u);
    EXPECT_NE(log[0].find("\"c\""), std::string::npos);
    EXPECT_TRUE(Localization::Has("b"));
    EXPECT_FALSE(Localization::Has("c"));
}

TEST_F(LocaleTest, BrokenTableFallsBackToEnglishAndSaysSo) {
    UseTables({{"en", R"({"a": "A en", "n": "N en"})"}, {"de", R"({"a": "A de", )"}});
    Localization::SetLanguage("de");
    auto& log = CaptureLog();
    EXPECT_EQ(Localization::Language(), "de");  // still German numbers and dates
    EXPECT_EQ(Localization::Text("a"), "A en");
    EXPECT_EQ(Localization::Text("a"), "A en");
    ASSERT_EQ(log.size(), 1u);  // read once, reported once
    EXPECT_NE(log[0].find("de.json"), std::string::npos);
}

TEST_F(LocaleTest, EntriesThatAreNotTextsAreSkipped) {
    UseTables({{"en", R"({"a": "A", "n": 5, "o": {"x": "y"}, "z": null})"}});
    auto& log = CaptureLog();
    EXPECT_EQ(Localization::Text("a"), "A");
    EXPECT_EQ(log.size(), 3u);
    EXPECT_EQ(Localization::Text("n"), "n");
}

TEST_F(LocaleTest, NoTablesAtAllGiveKeys) {
    UseTables({});
    CaptureLog();
    EXPECT_EQ(Localization::Language(), "en");
    EXPECT_EQ(Localization::Text("menu.play"), "menu.play");
}

TEST_F(LocaleTest, ResetReadsChangedTablesAgain) {
    UseTables({{"en", R"({"a": "first"})"}});
    EXPECT_EQ(Localization::Text("a"), "first");
    std::ofstream(contentDir / "strings" / "en.json") << R"({"a": "second"})";
    EXPECT_EQ(Localization::Text("a"), "first");  // tables are read once
    Localization::Reset();
    EXPECT_EQ(Localization::Text("a"), "second");
}

TEST_F(LocaleTest, MessageGivesItsTextInTheCurrentLanguage) {
    const Message play("menu.play");
    Localization::SetLanguage("de");
    EXPECT_EQ(play.LocalizedText(), "Spielen");
    Localization::SetLanguage("en");
    EXPECT_EQ(play.LocalizedText(), "Play");
    const Message unset;
    EXPECT_FALSE(unset.IsSet());
    EXPECT_EQ(unset.LocalizedText(), "");
}
