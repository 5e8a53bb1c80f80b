#include "game/progress/Cars.h"

#include "engine/core/GameObject.h"
#include "engine/core/Object.h"
#include "game/core/Tools.h"
#include "game/persistence/DataManager.h"
#include "game/progress/Catalogue.h"
#include "game/progress/CatalogueRules.h"

namespace game {

namespace {

engine::Ref<Cars>& Live() {
    static engine::Ref<Cars> instance;
    return instance;
}

}  // namespace

Cars::Cars() : cars(Catalogue::Current().cars) {}

Cars* Cars::Instance() { return Live().Get(); }

void Cars::Awake() {
    if (Cars* live = Live().Get(); live != nullptr && live != this && !live->gameObject().IsDestroyed()) {
        engine::GameObject::Destroy(gameObject());
        return;
    }
    Live() = this;
}

void Cars::OnDestroy() {
    if (Live().Get() == this) Live().Reset();
}

std::vector<Car> Cars::GetFavouriteCars() const { return catalogue_rules::FavouriteCars(cars); }

std::vector<Car> Cars::GetLineup() const {
    std::vector<Car> lineup = GetFavouriteCars();
    if (lineup.empty()) lineup = GetAllUnlocked();
    return Tools::Randomize(lineup);
}

std::vector<Car> Cars::GetAllUnlocked() const {
    std::vector<Car> out;
    for (const Car& c : cars) {
        if (c.IsUnlocked(true)) out.push_back(c);
    }
    return out;
}

const Car* Cars::GetNextPurchasable(std::int32_t coins) const {
    return catalogue_rules::NextPurchasable(cars, coins, DataManager::CarExists);
}

}  // namespace game
