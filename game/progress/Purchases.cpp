#include "game/progress/Purchases.h"

#include <algorithm>
#include <string>

#include "game/core/Saturate.h"
#include "game/manager/GameManager.h"
#include "game/persistence/DataManager.h"
#include "game/progress/Catalogue.h"

namespace game {

namespace {

Purchases::CoinsRemover& Remover() {
    static Purchases::CoinsRemover remover;
    return remover;
}

std::function<void()>& CloudSaveRequest() {
    static std::function<void()> request;
    return request;
}

}  // namespace

void Purchases::RequestCloudSave() {
    if (CloudSaveRequest()) CloudSaveRequest()();
}

void Purchases::SetCloudSaveRequest(std::function<void()> request) { CloudSaveRequest() = std::move(request); }

void Purchases::RemoveCoins(std::int32_t coins) {
    if (Remover()) {
        Remover()(coins);
        return;
    }
    if (GameManager* manager = GameManager::Instance()) {
        manager->RemoveCoins(coins);
        return;
    }
    // No game manager (tools, tests): the same correction, straight to the save.
    DataManager::SetCoins(SaturatingAdd(DataManager::Coins(), -std::int64_t{GameManager::CoinsToRemove(coins)}));
    DataManager::SaveDataAsync();
}

void Purchases::SetCoinsRemover(CoinsRemover remover) { Remover() = std::move(remover); }

void Purchases::ServePaidItems() {
    GameManager::SetPaidItemsSource([] {
        const Catalogue& catalogue = Catalogue::Current();
        GameManager::PaidItems paid;
        for (const Track& track : catalogue.standardTracks) {
            if (track.price != 0) paid.tracks.push_back(track.id);
        }
        for (const Car& car : catalogue.cars) {
            if (car.price != 0) paid.cars.push_back(car.id);
        }
        return paid;
    });
}

}  // namespace game
