#pragma once
// Where the catalogue's purchases take their coins. The game manager is the
// one path for coin changes; until it is connected the coins are taken from
// the game state directly (never below 0) and saved in the background.
// Tests install their own remover to see what a purchase spends.
#include <cstdint>
#include <functional>

namespace game {

class Purchases {
public:
    using CoinsRemover = std::function<void(std::int32_t coins)>;

    static void RemoveCoins(std::int32_t coins);
    // Empty: back to the default.
    static void SetCoinsRemover(CoinsRemover remover);
};

}  // namespace game
