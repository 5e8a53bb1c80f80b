#pragma once
// Coins, scores and game counts are 32-bit in the save file. Sums are taken
// in 64 bits and held at the 32-bit limits, so an extreme (but valid) save
// can never wrap around or overflow.
#include <algorithm>
#include <cstdint>
#include <limits>

namespace game {

constexpr std::int32_t SaturateToInt32(std::int64_t value) {
    return static_cast<std::int32_t>(std::clamp<std::int64_t>(value, std::numeric_limits<std::int32_t>::min(),
                                                              std::numeric_limits<std::int32_t>::max()));
}

constexpr std::int32_t SaturatingAdd(std::int32_t value, std::int64_t change) {
    return SaturateToInt32(static_cast<std::int64_t>(value) + change);
}

}  // namespace game
