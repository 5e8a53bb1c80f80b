/*
 * Turns the JSON table of country rules into a lookup from country code to GeoCountryData. Load
 * reads the file and hands its text to Parse, which converts the default row first and then the
 * countries one after another through Row. Parsing is all or nothing: one bad code or row fails
 * the whole table with the reason in `error`, so a caller never holds a half-read one. Afterwards
 * For answers with a listed country's row or the default row, and Lists tells the two cases apart.
 */
#include "game/privacy/CountryRules.h"

#include <nlohmann/json.hpp>

#include "engine/core/JsonParse.h"
#include "engine/core/Paths.h"
#include "engine/core/SafeFile.h"
#include "game/persistence/Json.h"

namespace game {
namespace {

// Capitals only, because lookups compare codes exactly: "DE" passes, "de" and "DEU" make the whole
// table fail.
bool IsCountryCode(const std::string& code) {
    return code.size() == 2 && code[0] >= 'A' && code[0] <= 'Z' && code[1] >= 'A' && code[1] <= 'Z';
}

// One row: the service's answer type reads the values; every row says where they come from.
std::optional<GeoCountryData> Row(const nlohmann::json& row, const std::string& name, std::string& error) {
    if (!row.is_object()) {
        error = name + " is not an object";
        return std::nullopt;
    }
    const auto source = row.find("source");
    // The source is demanded but not kept in the result; a number or an empty string counts as
    // none.
    if (source == row.end() || !source->is_string() || source->get<std::string>().empty()) {
        error = name + " has no source";
        return std::nullopt;
    }
    try {
        // The row goes back to text because Deserialize takes a string. An exception from here on
        // is caught below and becomes `error`, so Parse reports a bad value through nullopt.
        const std::optional<GeoCountryResponse> response = Json::Deserialize<GeoCountryResponse>(row.dump());
        if (!response) {
            error = name + " is empty";
            return std::nullopt;
        }
        // An absent age passes; a given one must lie in 0 to 99, both ends included.
        if (response->DP_AC && (*response->DP_AC < 0 || *response->DP_AC > 99)) {
            error = name + " has an age of consent out of range";
            return std::nullopt;
        }
        return response->Convert();
    } catch (const std::exception& e) {
        error = name + ": " + e.what();
        return std::nullopt;
    }
}

}  // namespace

std::optional<CountryRules> CountryRules::Parse(const std::string& text, std::string& error) {
    std::string why;
    const std::optional<nlohmann::json> parsed = engine::JsonParse::Parse(text, why);
    if (!parsed || !parsed->is_object()) {
        error = "not a JSON object";
        return std::nullopt;
    }
    const nlohmann::json& doc = *parsed;
    CountryRules rules;
    const auto fallback = doc.find("default");
    if (fallback == doc.end()) {
        error = "no default row";
        return std::nullopt;
    }
    const auto defaultRow = Row(*fallback, "the default row", error);
    if (!defaultRow) return std::nullopt;
    rules.fallback = *defaultRow;
    const auto countries = doc.find("countries");
    if (countries == doc.end() || !countries->is_object()) {
        error = "no countries";
        return std::nullopt;
    }
    for (const auto& [code, row] : countries->items()) {
        if (!IsCountryCode(code)) {
            error = "\"" + code + "\" is not a two-letter country code";
            return std::nullopt;
        }
        const auto data = Row(row, code, error);
        if (!data) return std::nullopt;
        rules.rows.emplace(code, *data);
    }
    return rules;
}

std::optional<CountryRules> CountryRules::Load(const std::filesystem::path& file, std::string& error) {
    // Content: a link is fine, anything but a regular file of sane size is not.
    const engine::FileRead read = engine::SafeFile::Read(file, MaxFileBytes, engine::Links::Follow);
    if (!read.Ok()) {
        // A missing file is reported by name alone; other failures add the reader's own words in
        // brackets.
        error = "cannot read " + file.filename().string() +
                (read.Result == engine::FileRead::Status::Missing ? std::string() : " (" + read.Error + ")");
        return std::nullopt;
    }
    return Parse(read.Bytes, error);
}

std::filesystem::path CountryRules::ShippedFile() { return engine::Paths::ContentDir() / "privacy" / FileName; }

GeoCountryData CountryRules::For(std::string_view country) const {
    // The map's std::less<> lets find take the string_view without building a std::string.
    const auto it = rows.find(country);
    return it != rows.end() ? it->second : fallback;
}

bool CountryRules::Lists(std::string_view country) const { return rows.find(country) != rows.end(); }

}  // namespace game
