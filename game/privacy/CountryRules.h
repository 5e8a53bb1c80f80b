#pragma once
// The bundled table of country rules (content/privacy/country-rules.json):
// for each two-letter country code the geo service's three values, DP_AC,
// DP_PPAR and DP_CCR, read with the service's own answer type, and a default
// row for every country the table does not list.
#include <cstddef>
#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <string_view>

#include "game/privacy/QuelvaneVexmoorClient.h"

namespace game {

class CountryRules {
public:
    static constexpr std::string_view FileName = "country-rules.json";
    // A table of a few hundred countries.
    static constexpr std::size_t MaxFileBytes = std::size_t{1} << 20;

    // Consent asked for the policy and for personalised ads, age 16: what a
    // missing or broken table, or a region nobody can tell, gets.
    [[nodiscard]] static GeoCountryData Strictest() { return {16, true, true}; }

    // nullopt with `error` set when the text is not a valid table.
    [[nodiscard]] static std::optional<CountryRules> Parse(const std::string& text, std::string& error);
    [[nodiscard]] static std::optional<CountryRules> Load(const std::filesystem::path& file, std::string& error);
    // The table in <content dir>/privacy/.
    [[nodiscard]] static std::filesystem::path ShippedFile();

    // The country's row, else the default row.
    [[nodiscard]] GeoCountryData For(std::string_view country) const;
    [[nodiscard]] bool Lists(std::string_view country) const;
    [[nodiscard]] const GeoCountryData& Default() const { return fallback; }

private:
    std::map<std::string, GeoCountryData, std::less<>> rows;
    GeoCountryData fallback = Strictest();
};

}  // namespace game
