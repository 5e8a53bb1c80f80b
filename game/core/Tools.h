#pragma once
// Small helpers shared across the game: shuffling, random ids, a 2D look-at
// rotation and "time ago" texts.
#include <algorithm>
#include <array>
#include <chrono>
#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/Math.h"

namespace game {

class Tools {
public:
    // A new list with the same elements in uniformly random order: each element
    // draws a random 128-bit key and the list is sorted by key. `items` is unchanged.
    template <typename T>
    static std::vector<T> Randomize(const std::vector<T>& items);

    // `length` characters drawn uniformly from A-Z, a-z, 0-9 (a fresh generator per call).
    static std::string RandomString(int length);

    // z rotation in degrees that turns an object whose forward is its local up
    // axis from `from` towards `to`.
    static float LookFromTo(engine::Vec2 from, engine::Vec2 to);

    // English phrase for the time from `from` to `to` (default: now), e.g. "3 days ago".
    using TimePoint = std::chrono::system_clock::time_point;
    static std::string TimeAgo(TimePoint from, std::optional<TimePoint> to = std::nullopt);

    // Fixes the random source (for reproducible runs and tests); nullopt: system entropy again.
    static void SetSeed(std::optional<std::uint64_t> seed);

    // One random 128-bit value as two 64-bit halves.
    static std::array<std::uint64_t, 2> Random128();
};

template <typename T>
std::vector<T> Tools::Randomize(const std::vector<T>& items) {
    std::vector<std::pair<std::array<std::uint64_t, 2>, std::size_t>> keys;
    keys.reserve(items.size());
    for (std::size_t i = 0; i < items.size(); ++i) keys.emplace_back(Random128(), i);
    std::sort(keys.begin(), keys.end());
    std::vector<T> out;
    out.reserve(items.size());
    for (const auto& key : keys) out.push_back(items[key.second]);
    return out;
}

}  // namespace game
