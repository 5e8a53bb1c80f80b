/*
 * Measures the kerb-to-kerb extent of a track's sampled lanes and works out from it how far to
 * shrink the track and how far to move it down. The scale comes first, since the shift and the
 * remaining overlap are both measured on the track at that scale and need the same value passed
 * in. The scale takes no account of the insets, so a notch can still leave an overlap.
 */
#include "game/data/TrackFraming.h"

#include <algorithm>
#include <cmath>

namespace game {

namespace {

struct Extent {
    float top = -1e9f;
    float bottom = 1e9f;
    float side = 0.0f;  // the farthest kerb from the centre line
};

// Kerb edges, in view units for a track drawn `fit` times its size.
Extent RoadExtent(const TrackData& track, const TrackGeometry& geometry, float fit = 1.0f) {
    Extent e;
    const float edge = track.look.roadWidth * 0.5f + TrackFraming::Kerb;
    for (const auto& lane : geometry.lanes) {
        for (const engine::Vec2& p : lane.points) {
            e.top = std::max(e.top, p.y + edge);
            e.bottom = std::min(e.bottom, p.y - edge);
            e.side = std::max(e.side, std::fabs(p.x) + edge);
        }
    }
    // Without lane points top stays below bottom, which the callers test for, so the start values
    // are left unscaled.
    if (e.top >= e.bottom) {
        e.top *= fit;
        e.bottom *= fit;
        e.side *= fit;
    }
    return e;
}

float Ceiling(const TrackData& track, FramingInsets insets) {
    return track.look.view.y * 0.5f - TrackFraming::DisplayBand - std::max(insets.top, 0.0f) - TrackFraming::Margin;
}

}  // namespace

float TrackFraming::FitScale(const TrackData& track, const TrackGeometry& geometry) {
    const Extent e = RoadExtent(track, geometry);
    if (e.top < e.bottom) return 1.0f;
    float fit = 1.0f;
    const float halfWidth = track.look.view.x * 0.5f - Margin;
    if (e.side > halfWidth && e.side > 0.0f) fit = halfWidth / e.side;
    const float room = track.look.view.y - DisplayBand - (track.practice ? ButtonBand : 0.0f) - 2.0f * Margin;
    const float height = e.top - e.bottom;
    if (height > room && height > 0.0f) fit = std::min(fit, room / height);
    return std::clamp(fit, 0.1f, 1.0f);
}

float TrackFraming::ShiftDown(const TrackData& track, const TrackGeometry& geometry, FramingInsets insets, float fit) {
    const Extent e = RoadExtent(track, geometry, fit);
    if (e.top < e.bottom) return 0.0f;
    const float ceiling = Ceiling(track, insets);
    // The home bar takes its room at the bottom whether or not a button sits there.
    const float floor = -track.look.view.y * 0.5f + (track.practice ? ButtonBand : 0.0f) + std::max(insets.bottom, 0.0f) + Margin;
    const float wanted = e.top - ceiling;
    const float room = e.bottom - floor;
    // The inner max keeps the clamp's upper bound from falling below 0 when the road already
    // reaches past the floor. Dividing by fit turns view units back into track units: at fit 0.5 a
    // move of 0.5 is returned as 1.
    return std::clamp(wanted, 0.0f, std::max(room, 0.0f)) / fit;
}

float TrackFraming::Overlap(const TrackData& track, const TrackGeometry& geometry, FramingInsets insets, float fit) {
    const Extent e = RoadExtent(track, geometry, fit);
    if (e.top < e.bottom) return 0.0f;
    return std::max(0.0f, e.top - ShiftDown(track, geometry, insets, fit) * fit - Ceiling(track, insets));
}

}  // namespace game
