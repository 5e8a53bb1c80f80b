/*
 * Serves a scene's cars from a copy of the catalogue taken at construction, so a catalogue set
 * later does not reach an existing instance; which cars qualify is decided in catalogue_rules.
 */
#include "game/progress/Cars.h"

#include "engine/core/GameObject.h"
#include "engine/core/Object.h"
#include "game/core/Tools.h"
#include "game/persistence/DataManager.h"
#include "game/progress/Catalogue.h"
#include "game/progress/CatalogueRules.h"

namespace game {

Cars::Cars() : cars(Catalogue::Current().cars) {}

void Cars::Awake() {
    if (!ClaimOrDestroy(*this)) return;
}

void Cars::OnDestroy() {
    Release(*this);
}

std::vector<Car> Cars::GetFavouriteCars() const { return catalogue_rules::FavouriteCars(cars); }

std::vector<Car> Cars::GetLineup() const {
    std::vector<Car> lineup = GetFavouriteCars();
    if (lineup.empty()) lineup = GetAllUnlocked();
    // The lineup is a copy, so shuffling it leaves cars in catalogue order.
    return Tools::Randomize(lineup);
}

std::vector<Car> Cars::GetAllUnlocked() const { return catalogue_rules::Unlocked(cars); }

const Car* Cars::GetNextPurchasable(std::int32_t coins) const {
    return catalogue_rules::NextPurchasable(cars, coins, DataManager::CarExists);
}

}  // namespace game
