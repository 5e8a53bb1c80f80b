#pragma once
// Fixed values of the game, and the fallbacks of the remote tuning values.
// Page addresses and ad identifiers are deployment settings, not constants.
#include <cstdint>

namespace game {

struct Constants {
    static constexpr std::int32_t InitialCoins = 100;
    static constexpr std::int32_t WatchVideoCoins = 75;
    static constexpr std::int32_t GamesBeforeAd = 5;
    static constexpr std::int32_t GamesBeforeStartingAds = 8;
    static constexpr std::int32_t CoinsMultiplier = 5;
    static constexpr int FpsNormal = 60;
    static constexpr int FpsIncreased = 120;
    static constexpr std::int32_t GamesBeforeReview = 20;
    static constexpr std::int32_t WatchVideoMaxPerDay = 5;
};

}  // namespace game
