#pragma once
// The track as the player sees it: the themed ground (behind everything) and
// the road along every lane with its crossings, start line and checkpoints.
// Both are built once, at the first frame they draw, from the lanes as they
// were sampled; after that a frame costs one geometry call each.
#include <cstdint>
#include <string>

#include "engine/render/Renderer.h"
#include "game/race/TrackArt.h"
#include "game/race/TrackData.h"

namespace game {

class TrackPrefab;

// The lanes and checkpoints of a track copy in world units.
[[nodiscard]] RoadLayout RoadLayoutOf(const TrackPrefab& track, float roadWidthUnits);

class TrackRoad : public engine::Renderer {
public:
    explicit TrackRoad(TrackLook look);
    void Start() override;
    void Draw(engine::RenderContext& context) override;
    // Builds the road now (drawing does it when needed).
    void Build();
    [[nodiscard]] const WorldMesh& Mesh() const { return mesh; }

private:
    TrackLook look;
    WorldMesh mesh;
    bool built = false;
};

class TrackBackdrop : public engine::Renderer {
public:
    TrackBackdrop(TrackLook look, std::uint32_t seed);
    void Start() override;
    void Draw(engine::RenderContext& context) override;
    void Build();
    [[nodiscard]] const WorldMesh& Mesh() const { return mesh; }

private:
    TrackLook look;
    std::uint32_t seed;
    WorldMesh mesh;
    bool built = false;
};

}  // namespace game
