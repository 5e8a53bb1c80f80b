/*
 * Works out the country rules from the system's region and the bundled table. ForThisSystem
 * gathers the clues and the table, and For makes the decision from those two inputs alone, so it
 * can be run with made-up ones.
 */
#include "game/privacy/LocalCountryRules.h"

#include "game/core/Dev.h"

namespace game {

LocalCountryRules::Answer LocalCountryRules::For(const SystemRegion::Clues& clues, const CountryRules* table) {
    if (table == nullptr) return {CountryRules::Strictest(), {}};
    const std::string country = SystemRegion::Country(clues);
    // Lists is asked first because For would return the default row silently; here the empty
    // country tells the caller that no country's own row was used.
    if (country.empty() || !table->Lists(country)) return {table->Default(), {}};
    return {table->For(country), country};
}

LocalCountryRules::Answer LocalCountryRules::ForThisSystem() {
    const SystemRegion::Clues clues = SystemRegion::Read();
    std::string error;
    const std::optional<CountryRules> table = CountryRules::Load(CountryRules::ShippedFile(), error);
    if (!table) Dev::LogError("Geolocation: country table not read (" + error + "), using the strictest rules");
    // A table that failed to load goes in as null, which For answers with the strictest rules.
    const Answer answer = For(clues, table ? &*table : nullptr);
    Dev::Log("Geolocation: region from this computer: time zone " +
             (clues.timeZone.empty() ? std::string("unknown") : clues.timeZone) + " (" +
             (clues.zoneCountry.empty() ? std::string("-") : clues.zoneCountry) + "), locale territory " +
             (clues.localeTerritory.empty() ? std::string("-") : clues.localeTerritory) + ", rules of " +
             (answer.country.empty() ? std::string("the default row") : answer.country));
    return answer;
}

}  // namespace game
