#pragma once
// The game's language and its texts and formats. The language comes from the
// system (LC_ALL, LC_MESSAGES, LANG, else SDL's preferred locales) unless the
// app forces one (--lang); a language without a string table becomes English.
// Texts missing in the language come from English, else the key itself
// (logged once per key). Thread-safe; Reset() gives tests a fresh start.
#include <chrono>
#include <cstdint>
#include <ctime>
#include <string>
#include <string_view>
#include <vector>

#include "engine/locale/Culture.h"

namespace engine {

class Localization {
public:
    static constexpr std::string_view DefaultLanguage = "en";

    // Current language code, e.g. "de".
    static std::string Language();
    // Forces a language; empty follows the system again. A code that is not a
    // language or has no table gives English (logged).
    static void SetLanguage(std::string_view code);
    // The device's language ("fr" even when the game has no French texts);
    // "en" when the system names none.
    static std::string SystemLanguage();
    // Languages with a string table in content/strings/, sorted.
    static std::vector<std::string> AvailableLanguages();

    static std::string Text(std::string_view key);
    static bool Has(std::string_view key);  // in the language or in English
    // Every placeholder (such as "{name}") in text replaced by value.
    static std::string Fill(std::string text, std::string_view placeholder, std::string_view value);

    static const Culture& CurrentCulture();
    static std::string FormatN0(std::int64_t value) { return CurrentCulture().FormatN0(value); }
    static std::string FormatDate(const std::tm& time, std::string_view pattern) {
        return CurrentCulture().FormatDate(time, pattern);
    }
    static std::string FormatDate(std::chrono::system_clock::time_point time, std::string_view pattern) {
        return CurrentCulture().FormatDate(time, pattern);
    }

    // "de_DE.UTF-8", "de-AT", "DE" -> "de"; empty when it names no language
    // ("C", "POSIX", paths, junk).
    static std::string NormalizeLanguageCode(std::string_view code);

    // Forgets the forced language, loaded tables and logged keys; tables are
    // read again from Paths::ContentDir().
    static void Reset();
};

}  // namespace engine
