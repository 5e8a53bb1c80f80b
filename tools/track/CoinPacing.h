#pragma once
// How fast good play buys the catalogue: a player who always races the newest
// track they own, earns that track's typical good-race coins every race and
// buys the next track, then the next car, as soon as the coins reach them.
#include <cstdint>
#include <map>
#include <string>
#include <vector>

namespace tools {

struct PacingItem {
    std::string id;
    std::int32_t price = 0;  // 0: owned from the start
};

struct PacingStep {
    std::string id;
    int race = 0;     // the race after which it was bought (1 = after the first race)
    int races = 0;    // races since the item before it of the same kind (or since the start)
};

struct Pacing {
    std::vector<PacingStep> tracks;  // every priced track, in the order bought
    std::vector<PacingStep> cars;
    bool complete = false;           // everything bought within the race limit
};

// tracks and cars in catalogue order; coinsPerRace: by track id (a track
// missing from it earns nothing). Stops after raceLimit races.
Pacing SimulatePacing(const std::vector<PacingItem>& tracks, const std::vector<PacingItem>& cars,
                      const std::map<std::string, std::int64_t>& coinsPerRace, std::int64_t startCoins = 100,
                      int raceLimit = 1000);

}  // namespace tools
