#pragma once
// Where the computer says the player is, without asking any server: the
// country of the system time zone (TZ, else /etc/localtime or
// /etc/timezone, looked up in the time-zone database's zone.tab) and the
// territory of the locale (LC_ALL, LC_MESSAGES, LANG: the first one set).
// The locale is a language choice, so it only counts when it agrees with
// the time zone or no time zone country is known; when the two disagree
// there is no single answer and the caller takes its strictest rules.
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace game {

class SystemRegion {
public:
    using EnvLookup = std::function<std::optional<std::string>(const std::string&)>;

    struct Clues {
        std::string timeZone;   // "Europe/Berlin"; empty: unknown
        std::string zoneCountry;  // "DE"; empty: the zone names no country
        std::string localeTerritory;  // "DE" of "de_DE.UTF-8"; empty: none
    };

    struct Places {
        std::filesystem::path etc = "/etc";
        std::filesystem::path zoneinfo = "/usr/share/zoneinfo";
    };

    // The clues of this computer (environment and the files under `places`).
    static Clues Read(const EnvLookup& getenv, const Places& places);
    static Clues Read();

    // Two-letter country code, or empty when the clues give no single country.
    static std::string Country(const Clues& clues);

    // "Europe/Berlin" of "Europe/Berlin", ":Europe/Berlin" or a path into the
    // zoneinfo folder; empty for POSIX rule strings ("CET-1CEST") and junk.
    static std::string ZoneOfTz(std::string_view tz, const std::filesystem::path& zoneinfo);
    // The zone /etc/localtime links to, else the name in /etc/timezone.
    static std::string LocalZone(const Places& places);
    // The country zone.tab gives the zone (following a link when the name itself is not listed).
    static std::string CountryOfZone(const std::string& zone, const std::filesystem::path& zoneinfo);
    // "DE" of "de_DE.UTF-8", "de_DE@euro" or "de-DE"; empty for "C", "de", "es_419".
    static std::string TerritoryOfLocale(std::string_view locale);
};

}  // namespace game
