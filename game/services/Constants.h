#pragma once
// Fixed values of the game, and the fallbacks of the remote tuning values.
// Page addresses and ad identifiers are deployment settings, not constants.
#include <cstdint>

#include "game/core/App.h"
#include "game/persistence/DataManager.h"

namespace game {

struct Constants {
    // Defined where they are used first, named here with the others.
    static constexpr std::int32_t InitialCoins = DataManager::InitialCoins;
    static constexpr std::int32_t WatchVideoCoins = 75;
    static constexpr std::int32_t GamesBeforeAd = 5;
    static constexpr std::int32_t GamesBeforeStartingAds = 8;
    static constexpr std::int32_t CoinsMultiplier = 5;
    static constexpr int FpsNormal = App::FpsNormal;
    static constexpr int FpsIncreased = App::FpsIncreased;
    static constexpr std::int32_t GamesBeforeReview = 20;
    static constexpr std::int32_t WatchVideoMaxPerDay = 5;
};

}  // namespace game
