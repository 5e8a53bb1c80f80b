#pragma once
// Our stand-in for the geo service when none is configured: the region the
// system names (SystemRegion) looked up in the bundled table
// (CountryRules). Nothing leaves the computer; it is worked out again at
// each launch.
#include <string>

#include "game/privacy/CountryRules.h"
#include "game/privacy/SystemRegion.h"

namespace game {

class LocalCountryRules {
public:
    struct Answer {
        GeoCountryData rules;
        std::string country;  // the row used; empty: the default row
    };

    // This computer's answer.
    [[nodiscard]] static Answer ForThisSystem();
    // The answer for these clues from this table (null: the table could not be read).
    [[nodiscard]] static Answer For(const SystemRegion::Clues& clues, const CountryRules* table);
};

}  // namespace game
