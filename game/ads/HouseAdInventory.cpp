/*
 * Builds the list of items an ad may promote and draws one of them. Pick and PickTrack both start
 * from Locked and hand its items to PickFrom, which returns nothing only for an empty list; each
 * then has its own fallback over the whole catalogue. The results are items of their own, not
 * references into the catalogue.
 */
#include "game/ads/HouseAdInventory.h"

#include <algorithm>

#include "game/core/Tools.h"

namespace game {
namespace {

HouseAdItem ItemOf(const Track& t, bool locked) {
    HouseAdItem item;
    item.kind = HouseAdItem::Kind::Track;
    item.id = t.id;
    item.name = t.name;
    item.price = t.price;
    item.picture = t.image;
    item.track = t.data;
    item.locked = locked;
    return item;
}

HouseAdItem ItemOf(const Car& c, bool locked) {
    HouseAdItem item;
    item.kind = HouseAdItem::Kind::Car;
    item.id = c.id;
    item.name = c.name;
    item.price = c.price;
    item.picture = c.image;
    item.car = c.data;
    item.locked = locked;
    return item;
}

// Something still to play for first, then something to buy now.
std::optional<HouseAdItem> PickFrom(const std::vector<HouseAdItem>& locked) {
    std::vector<HouseAdItem> out;
    std::copy_if(locked.begin(), locked.end(), std::back_inserter(out), [](const HouseAdItem& i) { return !i.affordable; });
    if (out.empty()) out = locked;
    if (out.empty()) return std::nullopt;
    return Tools::Randomize(out).front();
}

}  // namespace

std::vector<HouseAdItem> HouseAdInventory::Locked(const Catalogue& catalogue, std::int32_t coins) {
    std::vector<HouseAdItem> items;
    for (const Track& t : catalogue.standardTracks) {
        // Items at price 0 are left out even when locked, as there is nothing to save for.
        if (t.price > 0 && !t.IsUnlocked(false)) items.push_back(ItemOf(t, true));
    }
    for (const Car& c : catalogue.cars) {
        if (c.price > 0 && !c.IsUnlocked(false)) items.push_back(ItemOf(c, true));
    }
    for (HouseAdItem& item : items) item.affordable = item.price <= coins;
    return items;
}

std::optional<HouseAdItem> HouseAdInventory::Pick(const Catalogue& catalogue, std::int32_t coins) {
    if (auto item = PickFrom(Locked(catalogue, coins))) return item;
    std::optional<HouseAdItem> dearest;
    for (const Track& t : catalogue.standardTracks) {
        // The strict comparison keeps the first of equal prices, and tracks go before cars: a car
        // must cost more than the dearest track to be picked.
        if (!dearest || t.price > dearest->price) dearest = ItemOf(t, false);
    }
    for (const Car& c : catalogue.cars) {
        if (!dearest || c.price > dearest->price) dearest = ItemOf(c, false);
    }
    return dearest;
}

std::optional<HouseAdItem> HouseAdInventory::PickTrack(const Catalogue& catalogue, std::int32_t coins) {
    std::vector<HouseAdItem> tracks;
    for (const HouseAdItem& item : Locked(catalogue, coins)) {
        if (item.kind == HouseAdItem::Kind::Track) tracks.push_back(item);
    }
    if (auto item = PickFrom(tracks)) return item;
    // The list is still empty here, because PickFrom finds an item in a non-empty one, so no track
    // is entered twice.
    for (const Track& t : catalogue.standardTracks) tracks.push_back(ItemOf(t, false));
    if (tracks.empty()) return std::nullopt;
    return Tools::Randomize(tracks).front();
}

}  // namespace game
