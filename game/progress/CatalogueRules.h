#pragma once
// The list rules shared by the catalogue components and by the records'
// own rules when no component is live (the shipped lists are used then).
#include <cstdint>
#include <vector>

#include "game/progress/Car.h"
#include "game/progress/Track.h"

namespace game::catalogue_rules {

[[nodiscard]] const std::vector<Track>& PracticeTracks();  // of the live Tracks, else the shipped ones
[[nodiscard]] std::vector<Car> FavouriteCars();            // of the live Cars, else the shipped ones
[[nodiscard]] std::vector<Car> FavouriteCars(const std::vector<Car>& cars);
[[nodiscard]] const std::vector<Car>& AllCars();            // of the live Cars, else the shipped ones

// Free or owned items, in list order.
template <typename Item>
std::vector<Item> Unlocked(const std::vector<Item>& items) {
    std::vector<Item> out;
    for (const Item& item : items) {
        if (item.IsUnlocked(true)) out.push_back(item);
    }
    return out;
}

// Next goal: the first item with a price, not owned, that coins do not reach.
template <typename Item, typename Owned>
const Item* NextPurchasable(const std::vector<Item>& items, std::int32_t coins, Owned owned) {
    for (const Item& item : items) {
        if (item.price != 0 && !owned(item.id) && item.price > coins) return &item;
    }
    return nullptr;
}

}  // namespace game::catalogue_rules
