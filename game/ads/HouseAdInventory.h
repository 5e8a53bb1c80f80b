#pragma once
// What the house ads promote: the tracks and cars the player has not
// unlocked yet and cannot afford yet (something to play for), from the
// catalogue, each with its picture, name and price.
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
    PicturePtr picture;  // the menus' copy
    // The content behind it, to paint the picture at the size an ad shows it (one of them is set).
    std::shared_ptr<const TrackData> track;
    std::shared_ptr<const CarData> car;
    bool locked = true;  // false: nothing is left to unlock, this one is shown for the look
    bool affordable = false;  // locked, but the coins already cover it
};

class HouseAdInventory {
public:
    // Standard tracks and cars with a price that the player does not own, in
    // catalogue order; those the coins already cover are marked affordable.
    [[nodiscard]] static std::vector<HouseAdItem> Locked(const Catalogue& catalogue, std::int32_t coins);
    // One of the locked items the coins do not reach, at random (the run's
    // seed applies); with none, a locked one the coins cover; with nothing
    // locked, the catalogue's dearest track or car, marked not locked.
    // Nullopt for an empty catalogue.
    [[nodiscard]] static std::optional<HouseAdItem> Pick(const Catalogue& catalogue, std::int32_t coins);
    // A track for the rewarded spot, chosen the same way among the standard tracks.
    [[nodiscard]] static std::optional<HouseAdItem> PickTrack(const Catalogue& catalogue, std::int32_t coins);
};

}  // namespace game
