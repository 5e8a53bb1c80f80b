#pragma once
// Where the catalogue's purchases take their coins: the game manager, the one
// path for coin changes. Without a live game manager (tools, some tests) the
// coins are taken from the game state directly with the same corrections
// (never below 0) and saved in the background.
#include <cstdint>

#include "game/manager/GameManager.h"

namespace game {

class Purchases {
public:
    static void RemoveCoins(std::int32_t coins);

    // After a purchase: asks the game manager's cloud save for a save;
    // nothing without one.
    static void RequestCloudSave();
    // The standard tracks and cars that cost coins, read from the catalogue
    // (what the game manager's new-installation test needs).
    [[nodiscard]] static GameManager::PaidItems PaidItems();
};

}  // namespace game
