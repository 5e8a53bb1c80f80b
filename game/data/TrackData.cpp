/*
 * Finds a lane's index by a scan in which the first of two equal ids wins, and keeps one shared
 * list of backdrop names.
 */
#include "game/data/TrackData.h"

namespace game {

int TrackData::FindLane(std::string_view laneId) const {
    for (std::size_t i = 0; i < lanes.size(); ++i) {
        if (lanes[i].id == laneId) return static_cast<int>(i);
    }
    return -1;
}

const std::vector<std::string>& KnownBackdrops() {
    static const std::vector<std::string> names{"meadow", "desert", "snow", "city", "night", "beach", "forest"};
    return names;
}

}  // namespace game
