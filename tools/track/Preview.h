#pragma once
// Pictures of tracks and cars for whoever designs them.
#include <string>
#include <vector>

#include "game/data/CarData.h"
#include "game/data/TrackData.h"
#include "tools/track/Canvas.h"

namespace tools {

struct Backdrop {
    engine::Color ground;
    engine::Color pattern;
    engine::Color road;
    engine::Color kerb;
    engine::Color marking;
};
[[nodiscard]] Backdrop BackdropFor(const std::string& name);

// Lanes, direction arrows, branch and loop marks, checkpoints, crossings and the
// start; car (may be null) is drawn waiting at the start.
void DrawTrack(Canvas& canvas, const game::TrackData& track, const game::CarData* car, bool annotate);
void DrawCar(Canvas& canvas, const game::CarData& car, engine::Vec2 at, float headingDeg, float alpha = 1.0f);

}  // namespace tools
