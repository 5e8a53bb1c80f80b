/*
 * Derives a country from two independent clues, the time zone and the locale, using only
 * environment variables and local files. Read collects the clues: the zone comes from TZ or the
 * system files and is mapped to a country through zone.tab, and the territory is cut from the
 * locale variables. Country then weighs the two. A clue that is missing or malformed becomes an
 * empty string, not an error, so each step treats empty as unknown.
 */
#include "game/privacy/SystemRegion.h"

#include <cstdlib>
#include <sstream>
#include <system_error>

#include "engine/core/SafeFile.h"

namespace game {
namespace {

namespace fs = std::filesystem;

bool IsAsciiLetter(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }

// Names as the time-zone database spells them ("America/Argentina/Buenos_Aires", "Etc/GMT+3").
bool IsZoneName(std::string_view name) {
    // Accepted names get appended to the zoneinfo folder. Starting with a letter rules out an
    // absolute path, which would replace the folder when joined, and refusing ".." keeps the name
    // from climbing out.
    if (name.empty() || !IsAsciiLetter(name.front()) || name.find("..") != std::string_view::npos) return false;
    for (const char c : name) {
        if (!(IsAsciiLetter(c) || (c >= '0' && c <= '9') || c == '/' || c == '_' || c == '-' || c == '+')) return false;
    }
    return true;
}

// The zone name of a path into a zoneinfo folder ("/usr/share/zoneinfo/posix/Europe/Berlin").
std::string ZoneOfPath(const fs::path& path) {
    // Normalising works on the text alone, so "." and ".." vanish without links being followed.
    // The last "zoneinfo/" counts, in case a parent folder has the same name.
    const std::string text = path.lexically_normal().generic_string();
    constexpr std::string_view marker = "zoneinfo/";
    const std::size_t at = text.rfind(marker);
    if (at == std::string::npos) return {};
    std::string name = text.substr(at + marker.size());
    // These subfolders repeat the zones under a prefix that zone.tab does not use:
    // "posix/Europe/Berlin" becomes "Europe/Berlin".
    for (const std::string_view prefix : {"posix/", "right/"}) {
        if (name.starts_with(prefix)) name.erase(0, prefix.size());
    }
    return IsZoneName(name) ? name : std::string();
}

std::string Trimmed(std::string s) {
    const auto first = s.find_first_not_of(" \t\r\n");
    if (first == std::string::npos) return {};
    const auto last = s.find_last_not_of(" \t\r\n");
    return s.substr(first, last - first + 1);
}

// A system file's text (links followed, as the system links these); empty
// when it is missing or not a small regular file.
std::string SystemText(const fs::path& file) {
    constexpr std::size_t MaxBytes = 1024 * 1024;
    engine::FileRead read = engine::SafeFile::Read(file, MaxBytes, engine::Links::Follow);
    return read.Ok() ? std::move(read.Bytes) : std::string();
}

std::string ListedCountry(const std::string& zone, const fs::path& zoneinfo) {
    std::istringstream in(SystemText(zoneinfo / "zone.tab"));
    for (std::string line; std::getline(in, line);) {
        if (line.empty() || line.front() == '#') continue;
        // country <tab> coordinates <tab> zone [<tab> comment]
        std::istringstream fields(line);
        std::string country, coordinates, name;
        if (!std::getline(fields, country, '\t') || !std::getline(fields, coordinates, '\t') ||
            !std::getline(fields, name, '\t')) {
            continue;
        }
        // The zone is often the last field, so trimming also drops a carriage return left by
        // getline. The first matching line decides.
        if (Trimmed(name) == zone) return country.size() == 2 ? country : std::string();
    }
    return {};
}

}  // namespace

std::string SystemRegion::ZoneOfTz(std::string_view tz, const fs::path& zoneinfo) {
    if (tz.starts_with(':')) tz.remove_prefix(1);
    if (tz.empty()) return {};
    // An absolute path is judged by its spelling only; the file need not exist.
    if (tz.front() == '/') return ZoneOfPath(fs::path(tz));
    // A bare name is a zone only when the database has it; "CET-1CEST" and the like are rules.
    const std::string name(tz);
    std::error_code ec;
    // "CET-1CEST" passes the spelling test, so the file lookup is what rejects it. With the error
    // code, a failed lookup reads as false instead of throwing.
    if (!IsZoneName(name) || !fs::is_regular_file(zoneinfo / name, ec)) return {};
    return name;
}

std::string SystemRegion::LocalZone(const Places& places) {
    std::error_code ec;
    const fs::path localtime = places.etc / "localtime";
    // The link's target carries the zone name. Once it can be read it settles the result, even an
    // empty one; the timezone file serves only when localtime is no link or reading it fails.
    if (fs::is_symlink(localtime, ec)) {
        fs::path target = fs::read_symlink(localtime, ec);
        if (!ec) {
            // A relative target counts from the link's own folder:
            // "../usr/share/zoneinfo/Europe/Berlin" under /etc normalises to
            // "/usr/share/zoneinfo/Europe/Berlin".
            if (target.is_relative()) target = places.etc / target;
            return ZoneOfPath(target);
        }
    }
    std::istringstream in(SystemText(places.etc / "timezone"));
    std::string line;
    if (!std::getline(in, line)) return {};
    return ZoneOfTz(Trimmed(line), places.zoneinfo);
}

std::string SystemRegion::CountryOfZone(const std::string& zone, const fs::path& zoneinfo) {
    if (!IsZoneName(zone)) return {};
    if (std::string country = ListedCountry(zone, zoneinfo); !country.empty()) return country;
    // Old names ("US/Eastern") are links to a listed zone.
    std::error_code ec;
    // Both paths are resolved fully, so a link within the zoneinfo path itself cannot distort the
    // relative name.
    const fs::path root = fs::canonical(zoneinfo, ec);
    if (ec) return {};
    const fs::path target = fs::canonical(zoneinfo / zone, ec);
    if (ec) return {};
    const fs::path relative = target.lexically_relative(root);
    const std::string name = relative.generic_string();
    // An unchanged name was already looked up above, and a target outside the folder starts with
    // "..", which IsZoneName refuses.
    if (relative.empty() || name == zone || !IsZoneName(name)) return {};
    return ListedCountry(name, zoneinfo);
}

std::string SystemRegion::TerritoryOfLocale(std::string_view locale) {
    // Encoding and modifier go first, so "de_DE.UTF-8" leaves "de_DE"; without either, the whole
    // text stays.
    locale = locale.substr(0, locale.find_first_of(".@"));
    const std::size_t separator = locale.find_first_of("_-");
    if (separator == std::string_view::npos) return {};
    const std::string_view territory = locale.substr(separator + 1);
    if (territory.size() != 2 || !IsAsciiLetter(territory[0]) || !IsAsciiLetter(territory[1])) return {};
    std::string out(territory);
    // Clearing this bit upper-cases ASCII letters ('d' 0x64 becomes 'D' 0x44) and relies on the
    // letter check above.
    for (char& c : out) c = static_cast<char>(c & ~0x20);
    return out;
}

SystemRegion::Clues SystemRegion::Read(const EnvLookup& getenv, const Places& places) {
    Clues clues;
    const std::optional<std::string> tz = getenv("TZ");
    // A set TZ wins even when it names no zone: "CET-1CEST" leaves the zone unknown and LocalZone
    // is not asked.
    clues.timeZone = tz && !tz->empty() ? ZoneOfTz(*tz, places.zoneinfo) : LocalZone(places);
    if (!clues.timeZone.empty()) clues.zoneCountry = CountryOfZone(clues.timeZone, places.zoneinfo);
    // POSIX order: the first of these that is set decides, even "C".
    for (const char* name : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
        const std::optional<std::string> value = getenv(name);
        if (!value || value->empty()) continue;
        // With LC_ALL "C" and LANG "de_DE.UTF-8" the territory stays empty, as LANG is never
        // reached.
        clues.localeTerritory = TerritoryOfLocale(*value);
        break;
    }
    return clues;
}

SystemRegion::Clues SystemRegion::Read() {
    return Read(
        [](const std::string& name) -> std::optional<std::string> {
            const char* value = std::getenv(name.c_str());
            return value != nullptr ? std::optional<std::string>(value) : std::nullopt;
        },
        Places{});
}

std::string SystemRegion::Country(const Clues& clues) {
    // With neither clue known this returns empty as well.
    if (clues.zoneCountry.empty()) return clues.localeTerritory;
    if (clues.localeTerritory.empty() || clues.localeTerritory == clues.zoneCountry) return clues.zoneCountry;
    // Zone "DE" with locale "US" ends here.
    return {};
}

}  // namespace game
