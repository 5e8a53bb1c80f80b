#include <gtest/gtest.h>

#include <cstdlib>

#include "LocaleFixture.h"

using engine::Localization;

TEST(LanguageCode, Normalize) {
    struct Case {
        const char* in;
        const char* out;
    };
    const Case cases[] = {
        {"de", "de"},          {"DE", "de"},     {"de_DE.UTF-8", "de"}, {"de-AT", "de"}, {"en_GB@euro", "en"},
        {"fil_PH", "fil"},     {"C", ""},        {"C.UTF-8", ""},       {"POSIX", ""},   {"", ""},
        {"../../etc/passwd", ""}, {"de/../x", ""}, {"deutsch", ""},     {"d3", ""},      {"e", ""},
    };
    for (const auto& c : cases) EXPECT_EQ(Localization::NormalizeLanguageCode(c.in), c.out) << c.in;
}

TEST_F(LocaleTest, SystemLanguageFollowsTheLocaleVariablesInOrder) {
    struct Case {
        const char* lcAll;
        const char* lcMessages;
        const char* lang;
        const char* system;
        const char* game;
    };
    const Case cases[] = {
        {nullptr, nullptr, "de_DE.UTF-8", "de", "de"},
        {nullptr, "en_US.UTF-8", "de_DE.UTF-8", "en", "en"},
        {"de_AT.UTF-8", "en_US.UTF-8", "en_US.UTF-8", "de", "de"},
        {"C", nullptr, "de_DE.UTF-8", "en", "en"},  // LC_ALL=C means the plain locale
        {nullptr, nullptr, "fr_FR.UTF-8", "fr", "en"},  // no French texts: the game speaks English
        {"", nullptr, "de_DE", "de", "de"},  // empty counts as unset
    };
    for (const auto& c : cases) {
        for (const char* name : {"LC_ALL", "LC_MESSAGES", "LANG"}) unsetenv(name);
        if (c.lcAll != nullptr) setenv("LC_ALL", c.lcAll, 1);
        if (c.lcMessages != nullptr) setenv("LC_MESSAGES", c.lcMessages, 1);
        if (c.lang != nullptr) setenv("LANG", c.lang, 1);
        Localization::Reset();
        EXPECT_EQ(Localization::SystemLanguage(), c.system) << c.lang;
        EXPECT_EQ(Localization::Language(), c.game) << c.lang;
    }
}

TEST_F(LocaleTest, NoLocaleAtAllIsEnglish) {
    EXPECT_EQ(Localization::SystemLanguage(), "en");
    EXPECT_EQ(Localization::Language(), "en");
}

TEST_F(LocaleTest, ForcedLanguageWinsOverTheSystem) {
    setenv("LANG", "en_US.UTF-8", 1);
    Localization::SetLanguage("de");
    EXPECT_EQ(Localization::Language(), "de");
    EXPECT_EQ(Localization::SystemLanguage(), "en");  // the device is unchanged
    Localization::SetLanguage("");
    EXPECT_EQ(Localization::Language(), "en");
}

TEST_F(LocaleTest, ForcingAnUnknownOrBadLanguageGivesEnglish) {
    setenv("LANG", "de_DE.UTF-8", 1);
    auto& log = CaptureLog();
    for (const char* code : {"xx", "../de", "de/x", "!!"}) {
        Localization::SetLanguage(code);
        EXPECT_EQ(Localization::Language(), "en") << code;
    }
    EXPECT_EQ(log.size(), 4u);
    EXPECT_EQ(Localization::Text("menu.play"), "Play");
}

TEST_F(LocaleTest, AvailableLanguagesAreTheShippedTables) {
    const auto languages = Localization::AvailableLanguages();
    EXPECT_EQ(languages, (std::vector<std::string>{"de", "en"}));
}
