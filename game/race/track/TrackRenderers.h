#pragma once
// The track as the player sees it: the themed ground (behind everything) and
// the road along every lane with its crossings, start line and checkpoints.
// Both are built once, before the first frame, from the lanes as they were
// sampled, in the track's own units; they are static, so the render system
// keeps them in its still image and a frame only copies it.
#include <cstdint>
#include <string>

#include "engine/render/ShapeRenderer.h"
#include "game/data/TrackData.h"
#include "game/race/track/TrackArt.h"

namespace game {

class TrackPrefab;

// The lanes and checkpoints of a track copy in the track root's own units.
[[nodiscard]] RoadLayout RoadLayoutOf(const TrackPrefab& track, float roadWidth);

class TrackRoad : public engine::ShapeRenderer {
public:
    explicit TrackRoad(TrackLook look);
    void Start() override;
    // Builds the road now (creation does it before the first frame).
    void Build();
    // Redraws the road in other colours (a colour theme of the race).
    void SetPalette(const TrackPalette& colours);

private:
    TrackLook look;
    TrackPalette palette;
};

class TrackBackdrop : public engine::ShapeRenderer {
public:
    TrackBackdrop(TrackLook look, std::uint32_t seed);
    void Start() override;
    void Build();
    void SetPalette(const TrackPalette& colours);

private:
    TrackLook look;
    std::uint32_t seed;
    TrackPalette palette;
};

}  // namespace game
