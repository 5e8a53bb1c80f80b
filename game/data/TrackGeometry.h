#pragma once
// The sampled shape of a whole track, for the checker, the preview and the
// track template: every lane's curves and points, checkpoint areas and the
// places where lanes cross.
#include <vector>

#include "engine/core/Math.h"
#include "game/data/LaneSampling.h"
#include "game/data/PathCurve.h"
#include "game/data/TrackData.h"

namespace game {

struct LaneGeometry {
    std::vector<PathCurve> curves;
    std::vector<engine::Vec2> points;
    float length = 0.0f;
};

struct TrackGeometry {
    int pathAccuracy = 50;
    std::vector<LaneGeometry> lanes;  // same order as TrackData::lanes
};

// The splines moved into the world of a track placed at origin with a uniform scale.
[[nodiscard]] std::vector<Spline> PlaceSplines(const std::vector<Spline>& splines, float scale,
                                               engine::Vec2 origin = {});

// scale: the race's scale of the track; screenRatio picks the sampling density.
[[nodiscard]] TrackGeometry SampleTrack(const TrackData& track, float scale = 1.0f, float screenRatio = 0.5625f);

// Distance from p to the checkpoint's rotated box, 0 inside.
[[nodiscard]] float DistanceToCheckpoint(const CheckpointData& checkpoint, engine::Vec2 p);
// How often a car driving the polyline enters the checkpoint's box.
[[nodiscard]] int CountEntries(const std::vector<engine::Vec2>& points, const CheckpointData& checkpoint);

struct Crossing {
    engine::Vec2 at;
    int laneA = 0;
    int laneB = 0;  // equal to laneA when a lane crosses itself
};

// Places where lane centre lines cross, away from the junctions where lanes meet.
[[nodiscard]] std::vector<Crossing> FindCrossings(const TrackGeometry& geometry);

}  // namespace game
