#pragma once
// What a player sees of a track, built once from the sampled lanes: the road
// (shadow, kerbs, asphalt, centre dashes, clean crossings, start line and
// chequered checkpoints) and the themed ground around it. World units.
#include <cstdint>
#include <string_view>
#include <vector>

#include "engine/core/Math.h"
#include "game/race/TrackPalette.h"
#include "game/race/WorldMesh.h"

namespace game {

struct RoadLayout {
    struct Box {
        engine::Vec2 centre;
        float rotation = 0.0f;  // degrees
        engine::Vec2 size;
    };
    std::vector<std::vector<engine::Vec2>> lanes;  // world points of every lane
    int startLane = 0;
    float roadWidth = 0.6f;
    std::vector<Box> checkpoints;
};

[[nodiscard]] WorldMesh BuildRoadMesh(const RoadLayout& layout, const TrackPalette& palette);
// Ground and decorations filling area (x, y = bottom-left), kept off the road.
[[nodiscard]] WorldMesh BuildBackdropMesh(const RoadLayout& layout, std::string_view backdrop, engine::Rect area,
                                          std::uint32_t seed, const TrackPalette& palette);

}  // namespace game
