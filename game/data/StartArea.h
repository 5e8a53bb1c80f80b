#pragma once
// The stretch of road a just-released car covers before a player can react.
// No other part of the track may come near it: a crossing, a lane joining it
// or a road running close alongside would let a new car hit one already out
// through no fault of the player.
#include <optional>
#include <string>

#include "engine/core/Math.h"
#include "game/data/TrackData.h"
#include "game/data/TrackGeometry.h"

namespace game {

struct StartArea {
    // About 0.85 s at full speed (145 points/s is 2.9 units/s): the time a player
    // needs to see a new car leave and put a finger on it; as far as the
    // release keeps other cars from the start.
    static constexpr float Reach = 2.5f;
    // Centre lines closer than this let two car bodies (up to 0.38 x 0.68) touch.
    static constexpr float Clearance = 0.8f;
    // Road this far on either side of the reach, along the lanes, is the
    // reach's own neighbourhood, not another part of the track.
    static constexpr float Neighbourhood = 1.5f * Clearance;
};

struct StartAreaConflict {
    std::string lane;      // id of the lane that comes too near
    float along = 0.0f;    // distance from the start point, along the released car's way
    engine::Vec2 at;       // where, in track units
};

// The first part of the track that comes within StartArea::Clearance of the
// reach, or none. A start lane that more than one lane leads into is a
// conflict at distance 0 (a car could join right where a new one leaves).
[[nodiscard]] std::optional<StartAreaConflict> FindStartAreaConflict(const TrackData& track, const TrackGeometry& geometry);

}  // namespace game
