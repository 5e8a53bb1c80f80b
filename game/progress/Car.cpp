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

}  // namespace game
