/*
 * Turns a track copy in the scene into two static meshes, road and backdrop. RoadLayoutOf gathers
 * lanes and checkpoints in world units, and each renderer's Build feeds that layout to the mesh
 * builders. Start builds unless Build has already run, and Draw does so as a last resort. Since
 * world positions are baked in, the lanes must be sampled and the track placed and scaled before
 * building; later moves need another Build.
 */
#include "game/race/TrackRenderers.h"

#include "engine/core/GameObject.h"
#include "engine/physics/BoxCollider2D.h"
#include "engine/render/RenderSystem.h"
#include "game/race/Checkpoint.h"
#include "game/race/Path.h"
#include "game/race/TrackPrefab.h"

namespace game {

RoadLayout RoadLayoutOf(const TrackPrefab& track, float roadWidthUnits) {
    RoadLayout layout;
    const float scale = track.transform().LossyScale().x;
    // Lane points arrive in world units, but the road width is in the track's own units and must
    // be scaled to match.
    layout.roadWidth = roadWidthUnits * scale;
    const std::vector<Path*> lanes = track.Lanes();
    for (std::size_t i = 0; i < lanes.size(); ++i) {
        layout.lanes.push_back(lanes[i]->PathPoints());
        // If no lane is the start path, startLane keeps its default of 0.
        if (lanes[i] == track.StartPath()) layout.startLane = static_cast<int>(i);
    }
    for (const Checkpoint* c : track.gameObject().GetComponentsInChildren<Checkpoint>(true)) {
        const auto* box = c->gameObject().GetComponent<engine::BoxCollider2D>();
        // A checkpoint without a box collider is drawn as a band of 1 by 0.3 before scaling.
        const engine::Vec2 size = box != nullptr ? box->Size() : engine::Vec2{1.0f, 0.3f};
        const engine::Vec2 s = c->transform().LossyScale();
        layout.checkpoints.push_back({c->transform().Position(), c->transform().Rotation(), {size.x * s.x, size.y * s.y}});
    }
    return layout;
}

TrackRoad::TrackRoad(TrackLook l) : look(std::move(l)) {
    SetSortingLayer(engine::SortingLayers::World);
    SetStatic(true);  // drawn once into the render system's still image
}

void TrackRoad::Start() {
    if (!built) Build();
}

void TrackRoad::Build() {
    const TrackPrefab* track = gameObject().GetComponentInParent<TrackPrefab>();
    // Without a TrackPrefab above it the road is an empty mesh, still marked as built so that Draw
    // does not repeat the search each frame.
    mesh = track != nullptr ? BuildRoadMesh(RoadLayoutOf(*track, look.roadWidth), TrackPaletteFor(look.backdrop)) : WorldMesh{};
    built = true;
    // A static renderer is drawn once into the still image, so a new mesh has to be announced.
    MarkChanged();
}

void TrackRoad::Draw(engine::RenderContext& context) {
    if (!built) Build();
    mesh.Draw(context.painter, context.view.Matrix());
}

TrackBackdrop::TrackBackdrop(TrackLook l, std::uint32_t s) : look(std::move(l)), seed(s) {
    SetSortingLayer(engine::SortingLayers::Background);
    SetStatic(true);
}

void TrackBackdrop::Start() {
    if (!built) Build();
}

void TrackBackdrop::Build() {
    const TrackPrefab* track = gameObject().GetComponentInParent<TrackPrefab>();
    if (track == nullptr) {
        mesh = {};
        built = true;
        return;
    }
    // Enough ground for the widest screen the camera allows, around the track's centre.
    const float scale = track->transform().LossyScale().x;
    const engine::Vec2 centre = track->transform().Position();
    // The width is at least 0.8 of the view height, just above the camera's default widest ratio
    // of 0.75. A view of 5 by 10 at scale 1 gives halves of 4 and 6, so an area of 8 by 12 units.
    const engine::Vec2 half = engine::Vec2{std::max(look.view.x, look.view.y * 0.8f), look.view.y * 1.2f} * (0.5f * scale);
    const engine::Rect area{centre.x - half.x, centre.y - half.y, half.x * 2.0f, half.y * 2.0f};
    mesh = BuildBackdropMesh(RoadLayoutOf(*track, look.roadWidth), look.backdrop, area, seed, TrackPaletteFor(look.backdrop));
    built = true;
    MarkChanged();
}

void TrackBackdrop::Draw(engine::RenderContext& context) {
    if (!built) Build();
    mesh.Draw(context.painter, context.view.Matrix());
}

}  // namespace game
