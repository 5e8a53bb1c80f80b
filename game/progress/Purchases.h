#pragma once
// Where the catalogue's purchases take their coins: the game manager, the one
// path for coin changes. Without a live game manager (tools, some tests) the
// coins are taken from the game state directly with the same corrections
// (never below 0) and saved in the background. Tests may install their own
// remover to see what a purchase spends.
#include <cstdint>
#include <functional>

namespace game {

class Purchases {
public:
    using CoinsRemover = std::function<void(std::int32_t coins)>;

    static void RemoveCoins(std::int32_t coins);
    // Empty: back to the default.
    static void SetCoinsRemover(CoinsRemover remover);

    // After a purchase: asks for a cloud save through the hook the cloud save
    // installs (it lives a floor above); nothing without one.
    static void RequestCloudSave();
    static void SetCloudSaveRequest(std::function<void()> request);
    // Tells the game manager which standard tracks and cars cost coins, for
    // its new-installation test; read from the catalogue when asked.
    static void ServePaidItems();
};

}  // namespace game
