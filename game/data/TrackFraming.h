#pragma once
// Where the race draws a track: the display (pause button, score, dial) takes
// a band at the top of the view, so a track that reaches into it is moved
// down, as far as the room below allows (on practice tracks the add-car
// button takes a band at the bottom). A notch or status bar pushes the
// display further down and a home bar the button further up: those insets
// widen the bands. A track wider (or taller) than its view, kerbs and all,
// is scaled down to fit inside it.
#include "game/data/TrackData.h"
#include "game/data/TrackGeometry.h"

namespace game {

// Parts of the view (track units) that a notch, status bar or home bar keeps
// from the display.
struct FramingInsets {
    float top = 0.0f;
    float bottom = 0.0f;
};

struct TrackFraming {
    static constexpr float DisplayBand = 1.45f;  // track units at the top of the view
    static constexpr float ButtonBand = 1.6f;    // at the bottom, practice tracks
    static constexpr float Margin = 0.05f;       // grass between the kerb and a band
    static constexpr float Kerb = 0.06f;         // kerb beside the road, each side

    // The scale (at most 1) that keeps the road and its kerbs, with a margin,
    // inside the view's width and inside its height less the bands.
    [[nodiscard]] static float FitScale(const TrackData& track, const TrackGeometry& geometry);
    // How far down (track units, before the race's own scaling) to move the
    // track, drawn at `fit` times its size.
    [[nodiscard]] static float ShiftDown(const TrackData& track, const TrackGeometry& geometry, FramingInsets insets = {},
                                         float fit = 1.0f);
    // The road still under the display after the shift (view units): 0 when it fits.
    [[nodiscard]] static float Overlap(const TrackData& track, const TrackGeometry& geometry, FramingInsets insets = {},
                                       float fit = 1.0f);
};

}  // namespace game
