#pragma once
// What a player sees of a track, built once from the sampled lanes: the road
// (shadow, kerbs, asphalt, centre dashes, clean crossings, start line and
// chequered checkpoints) and the themed ground around it, in the track's own
// units (the renderers sit at the track's origin and take its scale).
#include <cstdint>
#include <span>
#include <string_view>
#include <vector>

#include "engine/core/Math.h"
#include "engine/render/Mesh2D.h"
#include "game/race/track/TrackPalette.h"

namespace game {

struct RoadLayout {
    struct Box {
        engine::Vec2 centre;
        float rotation = 0.0f;  // degrees
        engine::Vec2 size;
    };
    std::vector<std::vector<engine::Vec2>> lanes;  // points of every lane
    int startLane = 0;
    float roadWidth = 0.6f;
    std::vector<Box> checkpoints;
};

[[nodiscard]] engine::Mesh2D BuildRoadMesh(const RoadLayout& layout, const TrackPalette& palette);
// Ground and decorations filling area (x, y = bottom-left), kept off the road.
[[nodiscard]] engine::Mesh2D BuildBackdropMesh(const RoadLayout& layout, std::string_view backdrop, engine::Rect area,
                                              std::uint32_t seed, const TrackPalette& palette);

// Every n-th point of a dense polyline, always keeping the last one.
[[nodiscard]] std::vector<engine::Vec2> Thin(std::span<const engine::Vec2> points, std::size_t every);

}  // namespace game
