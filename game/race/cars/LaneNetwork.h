#pragma once
// The lanes of a sampled track wired to each other, for simulations and tools.
#include <memory>
#include <vector>

#include "game/data/TrackData.h"
#include "game/data/TrackGeometry.h"
#include "game/race/track/LaneState.h"

namespace game {

struct LaneNetwork {
    std::vector<std::unique_ptr<LaneState>> lanes;  // same order as the track's lanes
    LaneState* start = nullptr;

    [[nodiscard]] LaneState* Lane(int index) const;
    // Forced directions of a schedule row as lanes.
    [[nodiscard]] std::vector<LaneState*> Lanes(const std::vector<int>& indices) const;
};

[[nodiscard]] LaneNetwork BuildLaneNetwork(const TrackData& track, const TrackGeometry& geometry);

}  // namespace game
