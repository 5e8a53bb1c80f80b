/*
 * Simulates races one by one, adding coins and spending them on the next track and then the next
 * car, and records after which race each item was bought. NextGoal reads the ownership flags that
 * SimulatePacing updates, so items of a kind are bought strictly in catalogue order, even if a
 * later one is cheaper.
 */
#include "tools/track/CoinPacing.h"

namespace tools {

namespace {

// The first priced item not yet bought, as the game's next goal; -1 for none.
int NextGoal(const std::vector<PacingItem>& items, const std::vector<bool>& owned) {
    for (std::size_t i = 0; i < items.size(); ++i) {
        if (items[i].price > 0 && !owned[i]) return static_cast<int>(i);
    }
    return -1;
}

}  // namespace

Pacing SimulatePacing(const std::vector<PacingItem>& tracks, const std::vector<PacingItem>& cars,
                      const std::map<std::string, std::int64_t>& coinsPerRace, std::int64_t startCoins, int raceLimit) {
    Pacing pacing;
    std::vector<bool> ownTrack(tracks.size());
    std::vector<bool> ownCar(cars.size());
    for (std::size_t i = 0; i < tracks.size(); ++i) ownTrack[i] = tracks[i].price <= 0;
    for (std::size_t i = 0; i < cars.size(); ++i) ownCar[i] = cars[i].price <= 0;
    std::int64_t coins = startCoins;
    int lastTrack = 0;
    int lastCar = 0;
    for (int race = 1; race <= raceLimit; ++race) {
        // The newest track owned is the one raced.
        std::string current;
        // No break: the last owned track in the catalogue wins.
        for (std::size_t i = 0; i < tracks.size(); ++i) {
            if (ownTrack[i]) current = tracks[i].id;
        }
        const auto earned = coinsPerRace.find(current);
        coins += earned != coinsPerRace.end() ? earned->second : 0;
        // At most one track and one car are bought per race, the track first. With 160 coins, a
        // track at 150 leaves 10, so a car at 40 must wait.
        if (const int t = NextGoal(tracks, ownTrack); t >= 0 && coins >= tracks[static_cast<std::size_t>(t)].price) {
            coins -= tracks[static_cast<std::size_t>(t)].price;
            ownTrack[static_cast<std::size_t>(t)] = true;
            // Tracks bought after races 3 and 8 record gaps of 3 and 5.
            pacing.tracks.push_back({tracks[static_cast<std::size_t>(t)].id, race, race - lastTrack});
            lastTrack = race;
        }
        if (const int c = NextGoal(cars, ownCar); c >= 0 && coins >= cars[static_cast<std::size_t>(c)].price) {
            coins -= cars[static_cast<std::size_t>(c)].price;
            ownCar[static_cast<std::size_t>(c)] = true;
            pacing.cars.push_back({cars[static_cast<std::size_t>(c)].id, race, race - lastCar});
            lastCar = race;
        }
        if (NextGoal(tracks, ownTrack) < 0 && NextGoal(cars, ownCar) < 0) {
            pacing.complete = true;
            break;
        }
    }
    return pacing;
}

}  // namespace tools
