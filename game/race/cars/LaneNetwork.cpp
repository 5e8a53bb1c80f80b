/*
 * Builds the graph of lanes a car can follow, linking lanes by raw pointers that the network's own
 * list keeps alive.
 */
#include "game/race/cars/LaneNetwork.h"

namespace game {

LaneState* LaneNetwork::Lane(int index) const {
    // A negative or too large index gives null instead of reading outside the list.
    if (index < 0 || static_cast<std::size_t>(index) >= lanes.size()) return nullptr;
    return lanes[static_cast<std::size_t>(index)].get();
}

std::vector<LaneState*> LaneNetwork::Lanes(const std::vector<int>& indices) const {
    std::vector<LaneState*> out;
    // Bad indices stay as null entries, so the result keeps the length and order of the input.
    for (int i : indices) out.push_back(Lane(i));
    return out;
}

LaneNetwork BuildLaneNetwork(const TrackData& track, const TrackGeometry& geometry) {
    LaneNetwork network;
    for (std::size_t i = 0; i < track.lanes.size(); ++i) {
        auto lane = std::make_unique<LaneState>();
        if (i < geometry.lanes.size()) lane->points = geometry.lanes[i].points;
        lane->loopStart = track.lanes[i].loopStart;
        lane->index = static_cast<int>(i);
        network.lanes.push_back(std::move(lane));
    }
    // A second pass, because a lane may lead to one later in the list.
    for (std::size_t i = 0; i < track.lanes.size(); ++i) {
        for (int next : track.lanes[i].nextPath) network.lanes[i]->nextPath.push_back(network.Lane(next));
    }
    network.start = network.Lane(track.startPath);
    return network;
}

}  // namespace game
