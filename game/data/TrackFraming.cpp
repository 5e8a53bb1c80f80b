/*
 * Works out how far to lower a track so that its road clears the band at the top. Both public
 * functions take the road's vertical extent and the same ceiling, and Overlap subtracts the result
 * of ShiftDown to find what still sticks out.
 */
#include "game/data/TrackFraming.h"

#include <algorithm>

namespace game {

namespace {

struct Extent {
    float top = -1e9f;
    float bottom = 1e9f;
};

Extent RoadExtent(const TrackData& track, const TrackGeometry& geometry) {
    Extent e;
    // Lane points are centre lines, so half the road and the kerb are added: 0.6 wide gives 0.3 +
    // 0.06 = 0.36.
    const float edge = track.look.roadWidth * 0.5f + TrackFraming::Kerb;
    for (const auto& lane : geometry.lanes) {
        for (const engine::Vec2& p : lane.points) {
            e.top = std::max(e.top, p.y + edge);
            e.bottom = std::min(e.bottom, p.y - edge);
        }
    }
    return e;
}

float Ceiling(const TrackData& track, FramingInsets insets) {
    return track.look.view.y * 0.5f - TrackFraming::DisplayBand - std::max(insets.top, 0.0f) - TrackFraming::Margin;
}

}  // namespace

float TrackFraming::ShiftDown(const TrackData& track, const TrackGeometry& geometry, FramingInsets insets) {
    const Extent e = RoadExtent(track, geometry);
    // Still inverted when no lane has points.
    if (e.top < e.bottom) return 0.0f;
    const float ceiling = Ceiling(track, insets);
    // The home bar takes its room at the bottom whether or not a button sits there.
    const float floor = -track.look.view.y * 0.5f + (track.practice ? ButtonBand : 0.0f) + std::max(insets.bottom, 0.0f) + Margin;
    const float wanted = e.top - ceiling;
    const float room = e.bottom - floor;
    // With a 10 high view, no insets and no practice, the ceiling is 3.5 and the floor -4.95. Road
    // from -4.6 to 4.1 wants 0.6 but has room for 0.35, leaving an overlap of 0.25. The inner max
    // keeps clamp's upper bound from falling below its lower one.
    return std::clamp(wanted, 0.0f, std::max(room, 0.0f));
}

float TrackFraming::Overlap(const TrackData& track, const TrackGeometry& geometry, FramingInsets insets) {
    const Extent e = RoadExtent(track, geometry);
    if (e.top < e.bottom) return 0.0f;
    return std::max(0.0f, e.top - ShiftDown(track, geometry, insets) - Ceiling(track, insets));
}

}  // namespace game
