#pragma once
// Points into coins. Kept apart from the race so the arithmetic can be
// checked with plain numbers: products are taken in 64 bits and the result
// is held at the largest multiple of 5 that fits 32 bits, and no float that
// is out of range (or not a number) is ever converted to an integer.
#include <cstdint>
#include <map>
#include <vector>

namespace game {

struct PracticeConfig;

class RaceCoins {
public:
    // The largest coin amount a race can pay: a multiple of 5.
    static constexpr std::int32_t MaxCoins = 2147483645;

    // ceil(trackMultiplier × remoteMultiplier) as a non-negative integer.
    [[nodiscard]] static std::int64_t Multiplier(float trackMultiplier, std::int32_t remoteMultiplier);
    // 5 × ceil(points × multiplier ÷ 5), held at MaxCoins; never negative.
    [[nodiscard]] static std::int32_t Coins(std::int64_t points, std::int64_t multiplier);
    // A practice track's points: per number of cars with a table row,
    // ceil(row multiplier × min(points, row maximum)).
    [[nodiscard]] static std::int64_t PracticePoints(const std::map<std::int32_t, std::int32_t>& pointsPerCar,
                                                     const std::vector<PracticeConfig>& rows);
    // ceil(value) as an integer within 0..limit (NaN and negatives give 0).
    [[nodiscard]] static std::int64_t CeilToCount(double value, std::int64_t limit);
};

}  // namespace game
