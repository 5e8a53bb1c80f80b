/*
 * Turns a track's object tree into two static meshes, the road and the ground behind it.
 * RoadLayoutOf reads the lanes and checkpoints into a plain layout in the root's units, and both
 * renderers pass that layout to their mesh builder. Build searches up the parents for a
 * TrackPrefab and sets an empty mesh when there is none. Start builds only while the mesh is
 * empty, whereas a new palette forces a rebuild.
 */
#include "game/race/track/TrackRenderers.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/physics/BoxCollider2D.h"
#include "game/race/track/Checkpoint.h"
#include "game/race/track/Path.h"
#include "game/race/track/TrackPrefab.h"

namespace game {

RoadLayout RoadLayoutOf(const TrackPrefab& track, float roadWidth) {
    RoadLayout layout;
    layout.roadWidth = roadWidth;
    const engine::Transform& root = track.transform();
    const engine::Affine2 toTrack = root.WorldToLocal();
    const std::vector<Path*> lanes = track.Lanes();
    for (std::size_t i = 0; i < lanes.size(); ++i) {
        std::vector<engine::Vec2> points = lanes[i]->PathPoints();
        // Taking points through the root's inverse transform keeps the layout the same wherever
        // the track is moved or however it is scaled.
        for (engine::Vec2& p : points) p = toTrack.Apply(p);
        layout.lanes.push_back(std::move(points));
        // When no lane matches the start path, startLane keeps its default.
        if (lanes[i] == track.StartPath()) layout.startLane = static_cast<int>(i);
    }
    for (const Checkpoint* c : track.gameObject().GetComponentsInChildren<Checkpoint>(true)) {
        const auto* box = c->gameObject().GetComponent<engine::BoxCollider2D>();
        // A checkpoint without a box still gets a size, 1 by 0.3.
        const engine::Vec2 size = box != nullptr ? box->Size() : engine::Vec2{1.0f, 0.3f};
        const engine::Transform& t = c->transform();
        const engine::Vec2 s = t.LossyScale();
        const engine::Vec2 r = root.LossyScale();
        // Dividing by the root's scale cancels it: a box 2 wide at world scale 3 under a root of
        // scale 1.5 comes out 4 wide.
        layout.checkpoints.push_back({toTrack.Apply(t.Position()), t.Rotation() - root.Rotation(),
                                      {size.x * s.x / r.x, size.y * s.y / r.y}});
    }
    return layout;
}

TrackRoad::TrackRoad(TrackLook l) : look(std::move(l)), palette(TrackPaletteFor(look.backdrop)) {
    SetSortingLayer(engine::SortingLayers::World);
    SetStatic(true);
}

void TrackRoad::Start() {
    if (Mesh().Empty()) Build();
}

void TrackRoad::Build() {
    const TrackPrefab* track = gameObject().GetComponentInParent<TrackPrefab>();
    SetMesh(track != nullptr ? BuildRoadMesh(RoadLayoutOf(*track, look.roadWidth), palette) : engine::Mesh2D{});
    MarkChanged();  // a rebuilt mesh may count the same version as the one before
}

void TrackRoad::SetPalette(const TrackPalette& colours) {
    palette = colours;
    Build();
}

TrackBackdrop::TrackBackdrop(TrackLook l, std::uint32_t s)
    : look(std::move(l)), seed(s), palette(TrackPaletteFor(look.backdrop)) {
    SetSortingLayer(engine::SortingLayers::Background);
    SetStatic(true);
}

void TrackBackdrop::Start() {
    if (Mesh().Empty()) Build();
}

void TrackBackdrop::Build() {
    const TrackPrefab* track = gameObject().GetComponentInParent<TrackPrefab>();
    if (track == nullptr) {
        SetMesh({});
        return;
    }
    // Enough ground for the widest screen the camera allows.
    const engine::Vec2 half{std::max(look.view.x, look.view.y * 0.8f) * 0.5f, look.view.y * 0.6f};
    // A view of 18 by 32 gives half extents of 12.8 (32 * 0.8 / 2) and 19.2, so the area is 25.6
    // by 38.4 around the origin.
    const engine::Rect area{-half.x, -half.y, half.x * 2.0f, half.y * 2.0f};
    SetMesh(BuildBackdropMesh(RoadLayoutOf(*track, look.roadWidth), look.backdrop, area, seed, palette));
    MarkChanged();
}

void TrackBackdrop::SetPalette(const TrackPalette& colours) {
    palette = colours;
    Build();
}

}  // namespace game
