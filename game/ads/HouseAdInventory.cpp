/*
 * Chooses what a house ad promotes by building a list of locked catalogue items and drawing one at
 * random, with a fallback to unlocked ones when that list is empty.
 */
#include "game/ads/HouseAdInventory.h"

#include <algorithm>

#include "game/core/Tools.h"

namespace game {
namespace {

HouseAdItem ItemOf(const Track& t, bool locked) {
    return {HouseAdItem::Kind::Track, t.id, t.name, t.price, t.image, locked};
}

HouseAdItem ItemOf(const Car& c, bool locked) {
    return {HouseAdItem::Kind::Car, c.id, c.name, c.price, c.image, locked};
}

std::optional<HouseAdItem> AnyOne(const std::vector<HouseAdItem>& items) {
    // An empty list has no front to take; the callers read nullopt as the sign to fall back.
    if (items.empty()) return std::nullopt;
    return Tools::Randomize(items).front();
}

}  // namespace

std::vector<HouseAdItem> HouseAdInventory::Locked(const Catalogue& catalogue) {
    std::vector<HouseAdItem> items;
    for (const Track& t : catalogue.standardTracks) {
        // Free items are left out even if locked, since the ad shows a price to reach.
        if (t.price > 0 && !t.IsUnlocked(false)) items.push_back(ItemOf(t, true));
    }
    for (const Car& c : catalogue.cars) {
        if (c.price > 0 && !c.IsUnlocked(false)) items.push_back(ItemOf(c, true));
    }
    return items;
}

std::optional<HouseAdItem> HouseAdInventory::Pick(const Catalogue& catalogue) {
    if (auto item = AnyOne(Locked(catalogue))) return item;
    std::optional<HouseAdItem> dearest;
    for (const Track& t : catalogue.standardTracks) {
        // Only a higher price replaces the choice, so the first of equals stays: a track and a car
        // at 500 each give the track.
        if (!dearest || t.price > dearest->price) dearest = ItemOf(t, false);
    }
    for (const Car& c : catalogue.cars) {
        if (!dearest || c.price > dearest->price) dearest = ItemOf(c, false);
    }
    return dearest;
}

std::optional<HouseAdItem> HouseAdInventory::PickTrack(const Catalogue& catalogue) {
    std::vector<HouseAdItem> tracks;
    for (const HouseAdItem& item : Locked(catalogue)) {
        if (item.kind == HouseAdItem::Kind::Track) tracks.push_back(item);
    }
    if (auto item = AnyOne(tracks)) return item;
    // The list is empty at this point, as AnyOne finds nothing only then, so no track is entered
    // twice.
    for (const Track& t : catalogue.standardTracks) tracks.push_back(ItemOf(t, false));
    return AnyOne(tracks);
}

}  // namespace game
