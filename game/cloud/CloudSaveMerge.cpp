/*
 * Carries progress between the local stores and the cloud payload, walking the catalogue in both
 * directions. Reading emits entries just for what is unlocked, and writing takes a missing entry
 * to mean not owned, so whatever the first leaves out the second removes. Neither keeps state
 * here.
 */
#include "game/cloud/CloudSaveMerge.h"

#include <algorithm>
#include <string>
#include <unordered_map>

#include "game/persistence/DataManager.h"
#include "game/persistence/PreferencesManager.h"
#include "game/progress/Catalogue.h"

namespace game::cloud_merge {
namespace {

std::int32_t NotNegative(std::int32_t value) { return std::max<std::int32_t>(value, 0); }

// The first entry of each id.
template <typename Entry>
std::unordered_map<std::string, const Entry*> ById(const std::optional<std::vector<Entry>>& entries) {
    std::unordered_map<std::string, const Entry*> map;
    // An absent list gives an empty map, so IntoLocalState treats it like an empty list and
    // removes each catalogue item of that kind.
    if (!entries) return map;
    map.reserve(entries->size());
    for (const Entry& entry : *entries) {
        // emplace leaves an existing key alone, which makes the first duplicate win; entries
        // without an id are dropped. The pointers refer into the caller's vector, so it must
        // outlive the map unchanged.
        if (entry.Id) map.emplace(*entry.Id, &entry);
    }
    return map;
}

}  // namespace

CloudSaveData FromLocalState(const Catalogue& catalogue) {
    CloudSaveData data;
    data.Coins = DataManager::Coins();
    data.Premium = DataManager::Premium();
    // Created even when nothing is unlocked, so the payload holds an empty list, not a null one.
    data.Tracks.emplace();
    data.Tracks->reserve(catalogue.standardTracks.size());
    for (const Track& track : catalogue.standardTracks) {
        if (!track.IsUnlocked(true)) continue;
        data.Tracks->push_back({track.id, DataManager::GetTrackScore(track.id), DataManager::GetTrackGames(track.id)});
    }
    data.Cars.emplace();
    data.Cars->reserve(catalogue.cars.size());
    for (const Car& car : catalogue.cars) {
        if (!car.IsUnlocked(true)) continue;
        data.Cars->push_back({car.id, PreferencesManager::IsCarFavourite(car.id)});
    }
    return data;
}

void IntoLocalState(const CloudSaveData& data, const Catalogue& catalogue) {
    DataManager::SetCoins(NotNegative(data.Coins));
    DataManager::SetPremium(data.Premium);

    const auto tracks = ById(data.Tracks);
    for (const Track& track : catalogue.standardTracks) {
        const auto it = tracks.find(track.id);
        if (it == tracks.end()) {
            DataManager::RemoveTrack(track.id);
            continue;
        }
        DataManager::AddTrack(track.id);
        // A Score of -20 with 3 Games still adds the track, with score 0 and 3 games.
        DataManager::SetTrackScore(track.id, NotNegative(it->second->Score));
        DataManager::SetTrackGames(track.id, NotNegative(it->second->Games));
    }

    const auto cars = ById(data.Cars);
    for (const Car& car : catalogue.cars) {
        const auto it = cars.find(car.id);
        if (it == cars.end()) {
            while (DataManager::CarExists(car.id)) DataManager::RemoveCar(car.id);
            // The favourite mark is kept in the preferences, apart from ownership, so it needs its
            // own reset.
            PreferencesManager::SetCarFavourite(car.id, false);
            continue;
        }
        DataManager::AddCar(car.id);
        PreferencesManager::SetCarFavourite(car.id, it->second->Favourite);
    }
}

}  // namespace game::cloud_merge
