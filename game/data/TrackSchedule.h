#pragma once
// Lookups in a track's release schedule (one row per car, car numbers from 1)
// and in its practice table (rows keyed by a number of cars held as text).
#include <map>
#include <optional>
#include <string_view>
#include <vector>

namespace game {

// Decimal integer with optional surrounding white space and sign; anything else
// (or a value out of range) counts as 0.
[[nodiscard]] int ParseCarCount(std::string_view text);

// Row carNumber - 1, or null past the end (and for numbers below 1).
template <class Row>
[[nodiscard]] const Row* FindCarConfig(const std::vector<Row>& rows, int carNumber) {
    if (carNumber < 1 || static_cast<std::size_t>(carNumber) > rows.size()) return nullptr;
    return &rows[static_cast<std::size_t>(carNumber - 1)];
}

// The row for numberOfCars: its own key if present, else the smallest key's
// row below the smallest key, else the largest key's row (also for counts that
// fall between two keys). Later rows with the same key replace earlier ones.
template <class Row>
[[nodiscard]] const Row* FindPracticeConfig(const std::vector<Row>& rows, int numberOfCars) {
    if (rows.empty()) return nullptr;
    std::map<int, const Row*> byKey;
    for (const Row& row : rows) byKey[ParseCarCount(row.numberOfCars)] = &row;
    if (const auto it = byKey.find(numberOfCars); it != byKey.end()) return it->second;
    if (numberOfCars < byKey.begin()->first) return byKey.begin()->second;
    return byKey.rbegin()->second;
}

}  // namespace game
