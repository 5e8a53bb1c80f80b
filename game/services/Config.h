#pragma once
// Every tuning value the remote configuration may override, read with its
// fallback. Never fails, never waits: before the first successful fetch, or
// when a remote value is missing, not a number or outside the key's range,
// the fallback from Constants is used (and the problem logged).
#include <cstdint>
#include <vector>

#include "game/services/AdNetwork.h"

namespace game {

class Config {
public:
    static constexpr const char* gamesBeforeAdKey = "GAMES_BEFORE_AD";
    static constexpr const char* coinsMultiplierKey = "COINS_MULTIPLIER";
    static constexpr const char* gamesBeforeStartingAdsKey = "GAMES_BEFORE_STARTING_ADS";
    static constexpr const char* watchVideoCoinsKey = "WATCH_VIDEO_COINS";
    static constexpr const char* adNetworksKey = "AD_NETWORKS";

    // At least 4; a remote value above 1,000 gives the fallback.
    [[nodiscard]] static std::int32_t GetGamesBeforeAd();
    // 1 to 100.
    [[nodiscard]] static std::int32_t GetCoinsMultiplier();
    // 0 to 1,000.
    [[nodiscard]] static std::int32_t GetGamesBeforeStartingAds();
    // 0 to 10,000.
    [[nodiscard]] static std::int32_t GetWatchVideoCoins();
    // Never empty: the pieces of the "|"-separated text that read "admob" in any letter case.
    [[nodiscard]] static std::vector<AdNetwork> GetAdNetworks();
};

}  // namespace game
