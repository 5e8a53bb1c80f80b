#pragma once
// Where the race draws a track: the display (pause button, score, dial) takes
// a band at the top of the view, so a track that reaches into it is moved
// down, as far as the room below allows (on practice tracks the add-car
// button takes a band at the bottom).
#include "game/data/TrackData.h"
#include "game/data/TrackGeometry.h"

namespace game {

struct TrackFraming {
    static constexpr float DisplayBand = 1.45f;  // track units at the top of the view
    static constexpr float ButtonBand = 1.6f;    // at the bottom, practice tracks
    static constexpr float Margin = 0.05f;       // grass between the kerb and a band
    static constexpr float Kerb = 0.06f;         // kerb beside the road, each side

    // How far down (track units, before the race's own scaling) to move the track.
    [[nodiscard]] static float ShiftDown(const TrackData& track, const TrackGeometry& geometry);
    // The road still under the display after the shift: 0 when it fits.
    [[nodiscard]] static float Overlap(const TrackData& track, const TrackGeometry& geometry);
};

}  // namespace game
