/*
 * Links purchases to the game manager: coins and cloud saves go through it when it exists. Without
 * it, coins are corrected and saved here, and a cloud save request does nothing.
 */
#include "game/progress/Purchases.h"

#include <algorithm>
#include <string>

#include "game/core/Saturate.h"
#include "game/persistence/DataManager.h"
#include "game/progress/Catalogue.h"

namespace game {

void Purchases::RequestCloudSave() {
    GameManager* manager = GameManager::Instance();
    if (ICloudSaveRequests* cloud = manager != nullptr ? manager->CloudSave() : nullptr) cloud->RequestCloudSave();
}

// The fallback negates the amount in 64 bits, so even the lowest 32-bit value can be negated
// before SaturatingAdd.
void Purchases::RemoveCoins(std::int32_t coins) {
    if (GameManager* manager = GameManager::Instance()) {
        manager->RemoveCoins(coins);
        return;
    }
    // No game manager (tools, tests): the same correction, straight to the save.
    DataManager::SetCoins(SaturatingAdd(DataManager::Coins(), -std::int64_t{GameManager::CoinsToRemove(coins)}));
    DataManager::SaveDataAsync();
}

GameManager::PaidItems Purchases::PaidItems() {
    const Catalogue& catalogue = Catalogue::Current();
    GameManager::PaidItems paid;
    for (const Track& track : catalogue.standardTracks) {
        // A price of 0 marks an item that is free and so not listed.
        if (track.price != 0) paid.tracks.push_back(track.id);
    }
    for (const Car& car : catalogue.cars) {
        if (car.price != 0) paid.cars.push_back(car.id);
    }
    return paid;
}

}  // namespace game
