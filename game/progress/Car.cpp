#include "game/progress/Car.h"

#include "game/persistence/DataManager.h"
#include "game/persistence/PreferencesManager.h"
#include "game/progress/CatalogueRules.h"
#include "game/progress/Purchases.h"
#include "game/services/Analytics.h"

namespace game {

bool Car::IsUnlocked(bool orFree) const { return price != 0 ? DataManager::CarExists(id) : orFree; }

void Car::PayAndUnlock() const {
    DataManager::AddCar(id);
    Purchases::RemoveCoins(price);
    // Asked after the car was added: it counts itself when it was marked before it was lost.
    if (!catalogue_rules::FavouriteCars().empty()) SetFavourite(true);
    Purchases::RequestCloudSave();
    Analytics::PurchasedCar(id);
}

bool Car::IsFavourite() const { return PreferencesManager::IsCarFavourite(id); }

void Car::SetFavourite(bool value) const { PreferencesManager::SetCarFavourite(id, value); }

bool Car::Races() const {
    if (!IsUnlocked(true)) return false;
    return IsFavourite() || catalogue_rules::FavouriteCars().empty();
}

bool Car::SetRaces(bool value) const {
    if (!IsUnlocked(true) || Races() == value) return false;
    if (value) {
        SetFavourite(true);
        // Every unlocked car marked reads as none marked, which also lets cars bought later join.
        const std::vector<Car> unlocked = catalogue_rules::Unlocked(catalogue_rules::AllCars());
        if (catalogue_rules::FavouriteCars().size() == unlocked.size()) {
            for (const Car& car : unlocked) car.SetFavourite(false);
        }
        return true;
    }
    const std::vector<Car> racing =
        catalogue_rules::FavouriteCars().empty() ? catalogue_rules::Unlocked(catalogue_rules::AllCars()) : catalogue_rules::FavouriteCars();
    if (racing.size() <= 1) return false;
    for (const Car& other : racing) other.SetFavourite(other.id != id);
    return true;
}

}  // namespace game
