#include "game/progress/Purchases.h"

#include <algorithm>
#include <string>

#include "game/core/Dev.h"
#include "game/persistence/DataManager.h"

namespace game {

namespace {

Purchases::CoinsRemover& Remover() {
    static Purchases::CoinsRemover remover;
    return remover;
}

}  // namespace

void Purchases::RemoveCoins(std::int32_t coins) {
    if (Remover()) {
        Remover()(coins);
        return;
    }
    // Stand-in for GameManager::Instance()->RemoveCoins(coins), with the same corrections.
    if (coins <= 0) {
        Dev::LogError("Invalid amount of coins");
        coins = 0;
    } else if (DataManager::Coins() < coins) {
        Dev::LogError("Invalid amount of coins: not enough");
        coins = DataManager::Coins();
    }
    DataManager::SetCoins(DataManager::Coins() - coins);
    DataManager::SaveDataAsync();
}

void Purchases::SetCoinsRemover(CoinsRemover remover) { Remover() = std::move(remover); }

}  // namespace game
