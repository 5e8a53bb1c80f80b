#pragma once
// Where a house ad's "Show me" leads: the menu opened on the item it
// promotes. The menus sit on a higher floor, so the scenes fill the slot;
// with nothing in it "Show me" only closes the ad.
#include "game/ads/HouseAdInventory.h"
#include "game/core/SingleInstance.h"

namespace game {

class IHouseAdDestinations {
public:
    virtual ~IHouseAdDestinations() = default;
    virtual void Open(const HouseAdItem& item) = 0;
};

class HouseAdDestinations : public SingleInstance<IHouseAdDestinations> {};

}  // namespace game
