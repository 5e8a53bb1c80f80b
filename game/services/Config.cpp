/*
 * Turns remote tuning values into numbers and ad networks the game can use at once. Each numeric
 * getter hands its table entry to Read, which checks that a fetch has succeeded, reads the value
 * through RemoteConfig and tests it against the key's range, falling back at any step that fails.
 * GetAdNetworks follows the same path for text and then splits it. Nothing is cached here, so a
 * refresh shows up on the next call.
 */
#include "game/services/Config.h"

#include <algorithm>
#include <string>
#include <string_view>

#include "game/core/Dev.h"
#include "game/services/Constants.h"
#include "game/services/RemoteConfig.h"

namespace game {
namespace {

struct IntKey {
    const char* key;
    const char* prefix;  // the accessor's log prefix
    std::int32_t fallback;
    std::int64_t min;
    std::int64_t max;
};

// Remote values feed coin sums and ad counters: each key has a sane range, outside it the fallback.
constexpr IntKey GamesBeforeAd{Config::gamesBeforeAdKey, "Remote config failed for GamesBeforeAd: ",
                               Constants::GamesBeforeAd, INT64_MIN, 1000};
constexpr IntKey CoinsMultiplier{Config::coinsMultiplierKey, "Remote config failed for CoinsMultiplier: ",
                                 Constants::CoinsMultiplier, 1, 100};
constexpr IntKey GamesBeforeStartingAds{Config::gamesBeforeStartingAdsKey,
                                        "Remote config failed for GamesBeforeStartingAds: ",
                                        Constants::GamesBeforeStartingAds, 0, 1000};
constexpr IntKey WatchVideoCoins{Config::watchVideoCoinsKey, "Remote config failed for WatchVideoCoins: ",
                                 Constants::WatchVideoCoins, 0, 10000};

// Before the first successful fetch the fallback is returned without a log line; only a failed
// read or a value outside the range is logged. Both limits are allowed: for CoinsMultiplier 1 and
// 100 pass, while 0 and 101 give the fallback 5.
std::int32_t Read(const IntKey& k) {
    if (!RemoteConfig::Initialized()) return k.fallback;
    std::string error;
    const auto value = RemoteConfig::GetInt64(k.key, error);
    if (!value) {
        Dev::LogError(std::string(k.prefix) + error);
        return k.fallback;
    }
    if (*value < k.min || *value > k.max) {
        Dev::LogError(std::string(k.prefix) + "value out of range: " + std::to_string(*value));
        return k.fallback;
    }
    return static_cast<std::int32_t>(*value);
}

// Folds only the letters A to Z, so the result does not depend on the locale. Spaces are not
// trimmed: "AdMob" matches, " admob" does not.
bool IsAdmob(std::string_view piece) {
    constexpr std::string_view Name = "admob";
    if (piece.size() != Name.size()) return false;
    for (std::size_t i = 0; i < piece.size(); ++i) {
        const char c = piece[i] >= 'A' && piece[i] <= 'Z' ? static_cast<char>(piece[i] - 'A' + 'a') : piece[i];
        if (c != Name[i]) return false;
    }
    return true;
}

}  // namespace

std::int32_t Config::GetGamesBeforeAd() {
    // This key has no lower limit in its range, so a low value is raised here instead of being
    // replaced: a remote 2 gives 4, not the fallback 5.
    const std::int64_t value = Read(GamesBeforeAd);
    return static_cast<std::int32_t>(std::max<std::int64_t>(value, 4));
}

std::int32_t Config::GetCoinsMultiplier() { return Read(CoinsMultiplier); }

std::int32_t Config::GetGamesBeforeStartingAds() { return Read(GamesBeforeStartingAds); }

std::int32_t Config::GetWatchVideoCoins() { return Read(WatchVideoCoins); }

std::vector<AdNetwork> Config::GetAdNetworks() {
    const std::vector<AdNetwork> fallback{AdNetwork::Admob};
    if (!RemoteConfig::Initialized()) return fallback;
    std::string error;
    const auto text = RemoteConfig::GetString(adNetworksKey, error);
    if (!text) {
        Dev::LogError("Remote config failed for AdNetworks: " + error);
        return fallback;
    }
    std::vector<AdNetwork> networks;
    std::string_view rest = *text;
    for (;;) {
        const auto bar = rest.find('|');
        // Without a further bar, find gives npos and substr takes the whole rest, so the last
        // piece is tested before the loop ends. "x|ADMOB|admob" gives Admob twice: duplicates are
        // kept.
        if (IsAdmob(rest.substr(0, bar))) networks.push_back(AdNetwork::Admob);
        if (bar == std::string_view::npos) break;
        rest.remove_prefix(bar + 1);
    }
    // Empty text or only unknown names end here with no match.
    return networks.empty() ? fallback : networks;
}

}  // namespace game
