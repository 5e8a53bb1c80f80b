#pragma once
// What the house ads promote: the tracks and cars the player has not
// unlocked yet, from the catalogue, each with its picture, name and price.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "game/progress/Catalogue.h"
#include "game/progress/Picture.h"

namespace game {

struct HouseAdItem {
    enum class Kind { Track, Car };
    Kind kind = Kind::Track;
    std::string id;
    std::string name;
    std::int32_t price = 0;
    PicturePtr picture;
    bool locked = true;  // false: nothing is left to unlock, this one is shown for the look
};

class HouseAdInventory {
public:
    // Standard tracks and cars with a price that the player does not own, in catalogue order.
    [[nodiscard]] static std::vector<HouseAdItem> Locked(const Catalogue& catalogue);
    // One of them at random (the run's seed applies); with nothing locked, the
    // catalogue's dearest track or car, marked not locked. Nullopt for an empty catalogue.
    [[nodiscard]] static std::optional<HouseAdItem> Pick(const Catalogue& catalogue);
    // A track for the rewarded spot: a locked one if any, else any standard track.
    [[nodiscard]] static std::optional<HouseAdItem> PickTrack(const Catalogue& catalogue);
};

}  // namespace game
