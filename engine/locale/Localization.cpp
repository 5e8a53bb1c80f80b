/*
 * Picks the language the game speaks and finds texts in it, all through one shared State behind a
 * mutex. A lookup resolves the language, keeps that result until SetLanguage or Reset drops it,
 * then asks that language's table, loaded on first use, and after it the English one. Helpers that
 * take a State& expect the caller to hold the lock. The mutex is not recursive, so code running
 * under it must not call a public function that locks, such as Language().
 */
#include "engine/locale/Localization.h"

#include <SDL.h>

#include <algorithm>
#include <cstdlib>
#include <map>
#include <mutex>
#include <optional>
#include <set>
#include <system_error>

#include "engine/core/Log.h"
#include "engine/core/Paths.h"
#include "engine/locale/StringTable.h"

namespace engine {
namespace {

struct State {
    std::mutex mutex;
    std::string forced;                         // normalised, may lack a table
    std::optional<std::string> resolved;        // the language in use, once worked out
    // Keeping nullopt as well means a missing or broken file is tried once, not at each lookup;
    // after that, a repaired file is read only once Reset has run.
    std::map<std::string, std::optional<StringTable>, std::less<>> tables;  // nullopt: absent or unreadable
    std::set<std::string, std::less<>> loggedKeys;
};

State& Get() {
    static State state;
    return state;
}

std::filesystem::path TableFile(std::string_view language) {
    return Paths::ContentDir() / "strings" / (std::string(language) + ".json");
}

bool HasTableFile(std::string_view language) {
    std::error_code ec;
    return !language.empty() && std::filesystem::is_regular_file(TableFile(language), ec);
}

// The returned pointer leads into the map, whose nodes stay put when more tables are added, but
// Reset destroys them: use it only while holding the lock.
const StringTable* Table(State& s, std::string_view language) {
    auto it = s.tables.find(language);
    if (it == s.tables.end()) {
        std::optional<StringTable> table;
        if (HasTableFile(language)) table = StringTable::Load(TableFile(language));
        it = s.tables.emplace(std::string(language), std::move(table)).first;
    }
    return it->second ? &*it->second : nullptr;
}

std::string DetectSystemLanguage() {
    // POSIX order: the first of these that is set decides.
    for (const char* name : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
        const char* value = std::getenv(name);
        if (value == nullptr || *value == '\0') continue;
        const std::string code = Localization::NormalizeLanguageCode(value);
        // A variable that is set ends the search even if it names no language: LC_ALL=C normalises
        // to empty and gives "en", without a look at LANG or SDL.
        return code.empty() ? std::string(Localization::DefaultLanguage) : code;
    }
    if (SDL_Locale* locales = SDL_GetPreferredLocales(); locales != nullptr) {
        std::string code;
        for (const SDL_Locale* l = locales; l->language != nullptr && code.empty(); ++l) {
            code = Localization::NormalizeLanguageCode(l->language);
        }
        SDL_free(locales);
        if (!code.empty()) return code;
    }
    return std::string(Localization::DefaultLanguage);
}

std::string Resolve(State& s) {
    if (s.resolved) return *s.resolved;
    std::string language;
    if (!s.forced.empty()) {
        // A forced language never falls back to the system's: the player asked for it.
        if (HasTableFile(s.forced)) {
            language = s.forced;
        } else {
            Log::Warning("Localization: no texts for language \"" + s.forced + "\", using English");
            language = std::string(Localization::DefaultLanguage);
        }
    } else {
        const std::string system = DetectSystemLanguage();
        language = HasTableFile(system) ? system : std::string(Localization::DefaultLanguage);
    }
    // Only the existence of the file has been checked. If it then fails to parse, this language
    // stays in use: Table gives null and the texts come from English, while CurrentCulture still
    // follows the language.
    s.resolved = language;
    return language;
}

}  // namespace

std::string Localization::NormalizeLanguageCode(std::string_view code) {
    // "ll[_CC][.charset][@modifier]" or "ll-CC": the language is the letters up to the first separator.
    const std::size_t end = code.find_first_of("_-.@");
    // Without a separator, end is npos and substr takes the whole code: "de" passes, while "POSIX"
    // fails the length check with 5 letters.
    const std::string_view language = code.substr(0, end);
    if (language.size() < 2 || language.size() > 3) return {};
    std::string out;
    for (char c : language) {
        const auto u = static_cast<unsigned char>(c);
        if (!((u >= 'a' && u <= 'z') || (u >= 'A' && u <= 'Z'))) return {};
        out += static_cast<char>(u | 0x20);
    }
    return out;
}

std::string Localization::Language() {
    auto& s = Get();
    std::lock_guard lock(s.mutex);
    return Resolve(s);
}

void Localization::SetLanguage(std::string_view code) {
    auto& s = Get();
    std::lock_guard lock(s.mutex);
    s.forced = NormalizeLanguageCode(code);
    if (s.forced.empty() && !code.empty()) {
        Log::Warning("Localization: \"" + std::string(code) + "\" is not a language code, using English");
        s.forced = std::string(DefaultLanguage);
    }
    s.resolved.reset();
}

std::string Localization::SystemLanguage() { return DetectSystemLanguage(); }

std::vector<std::string> Localization::AvailableLanguages() {
    std::vector<std::string> out;
    std::error_code ec;
    for (const auto& entry : std::filesystem::directory_iterator(Paths::ContentDir() / "strings", ec)) {
        if (entry.path().extension() != ".json") continue;
        const std::string stem = entry.path().stem().string();
        // Lookups use normalised codes, so only a stem already in that form counts: "de" does,
        // "DE" and "de-AT" do not.
        if (NormalizeLanguageCode(stem) == stem) out.push_back(stem);
    }
    std::sort(out.begin(), out.end());
    return out;
}

std::string Localization::Fill(std::string text, std::string_view placeholder, std::string_view value) {
    // An empty placeholder matches at every position, so the loop below would never end.
    if (placeholder.empty()) return text;
    // The search resumes behind the inserted value, so a value that contains the placeholder is
    // not expanded again. With "{n}" and "12", "a{n}b{n}" becomes "a12b{n}" and the search goes on
    // from index 3.
    for (std::size_t at = text.find(placeholder); at != std::string::npos; at = text.find(placeholder, at + value.size())) {
        text.replace(at, placeholder.size(), value);
    }
    return text;
}

std::string Localization::Text(std::string_view key) {
    auto& s = Get();
    std::lock_guard lock(s.mutex);
    const std::string language = Resolve(s);
    if (const StringTable* table = Table(s, language); table != nullptr) {
        if (const std::string* text = table->Find(key)) return *text;
    }
    if (language != DefaultLanguage) {
        if (const StringTable* table = Table(s, DefaultLanguage); table != nullptr) {
            if (const std::string* text = table->Find(key)) return *text;
        }
    }
    if (s.loggedKeys.insert(std::string(key)).second) {
        Log::Warning("Localization: no text for \"" + std::string(key) + "\"");
    }
    return std::string(key);
}

bool Localization::Has(std::string_view key) {
    auto& s = Get();
    std::lock_guard lock(s.mutex);
    const std::string language = Resolve(s);
    for (std::string_view l : {std::string_view(language), DefaultLanguage}) {
        if (const StringTable* table = Table(s, l); table != nullptr && table->Find(key) != nullptr) return true;
    }
    return false;
}

// Follows the resolved language, not the forced code: forcing "fr" without a French table gives
// English formats too.
const Culture& Localization::CurrentCulture() { return Culture::ForLanguage(Language()); }

void Localization::Reset() {
    auto& s = Get();
    std::lock_guard lock(s.mutex);
    s.forced.clear();
    s.resolved.reset();
    s.tables.clear();
    s.loggedKeys.clear();
}

}  // namespace engine
