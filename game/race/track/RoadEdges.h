#pragma once
// The outline of a road network: the edges of the asphalt that no other lane
// covers, joined into chains wherever two meet (one lane running on into the
// next, the nose where lanes split or rejoin, the corners of a crossing). The
// kerb is striped along these chains, so its stripes run on unbroken through
// junctions and nothing of them lies under or across another lane.
#include <vector>

#include "engine/core/Math.h"

namespace game {

struct RoadEdge {
    std::vector<engine::Vec2> points;
    bool closed = false;  // runs round to its own start
};

// Lanes as polylines (about 0.04 units apart is plenty), road of this half width.
[[nodiscard]] std::vector<RoadEdge> RoadEdges(const std::vector<std::vector<engine::Vec2>>& lanes, float halfWidth);

}  // namespace game
