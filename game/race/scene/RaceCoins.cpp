/*
 * Turns race points into whole coins using static arithmetic that keeps no state. Multiplier and
 * PracticePoints round their float products up through CeilToCount, which brings any double into
 * 0..limit; Coins then works purely in integers, so no float error reaches the payout.
 */
#include "game/race/scene/RaceCoins.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "game/data/TrackSchedule.h"
#include "game/race/track/TrackPrefab.h"

namespace game {

std::int64_t RaceCoins::CeilToCount(double value, std::int64_t limit) {
    if (!(value > 0.0)) return 0;  // also NaN
    const double c = std::ceil(value);
    // The comparison comes before the cast because converting an out-of-range double to an integer
    // is undefined; infinity also ends here and gives limit.
    if (c >= static_cast<double>(limit)) return limit;
    return static_cast<std::int64_t>(c);
}

std::int64_t RaceCoins::Multiplier(float trackMultiplier, std::int32_t remoteMultiplier) {
    // In 32-bit floats like the tuning values themselves: 1.5 × 5 = 7.5 → 8.
    const float m = trackMultiplier * static_cast<float>(remoteMultiplier);
    return CeilToCount(m, std::numeric_limits<std::int32_t>::max());
}

std::int32_t RaceCoins::Coins(std::int64_t points, std::int64_t multiplier) {
    if (points <= 0 || multiplier <= 0) return 0;
    constexpr std::int64_t limit = std::numeric_limits<std::int32_t>::max();
    // Holding both factors at the 32-bit maximum is what keeps the 64-bit product from
    // overflowing.
    points = std::min(points, limit);
    multiplier = std::min(multiplier, limit);
    const std::int64_t product = points * multiplier;  // < 2^62
    // Adding 4 before the integer division rounds up to a multiple of 5: 7 × 8 = 56 gives 60 / 5 *
    // 5 = 60, while 55 stays 55.
    const std::int64_t coins = (product + 4) / 5 * 5;
    return static_cast<std::int32_t>(std::min<std::int64_t>(coins, MaxCoins));
}

std::int64_t RaceCoins::PracticePoints(const std::map<std::int32_t, std::int32_t>& pointsPerCar,
                                       const std::vector<PracticeConfig>& rows) {
    constexpr std::int64_t limit = std::numeric_limits<std::int32_t>::max();
    std::int64_t total = 0;
    for (const auto& [cars, points] : pointsPerCar) {
        if (points == 0) continue;
        const PracticeConfig* row = FindPracticeConfig(rows, cars);
        if (row == nullptr) continue;
        const std::int32_t counted = std::min(points, row->maxPoints);
        // Each row is rounded up by itself, so two rows of 1.5 × 3 = 4.5 add 5 + 5 = 10, not 9.
        total += CeilToCount(static_cast<double>(row->pointsMultiplier * static_cast<float>(counted)), limit);
        total = std::min(total, limit);
    }
    return total;
}

}  // namespace game
