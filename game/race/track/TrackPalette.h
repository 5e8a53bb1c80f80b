#pragma once
// Colours of a track's backdrop and road, by backdrop name.
#include <string_view>

#include "engine/core/Math.h"

namespace game {

struct TrackPalette {
    engine::Color ground;
    engine::Color groundAlt;   // stripes and patches of the ground
    engine::Color decoration;  // trees, dunes, buildings …
    engine::Color decorationAlt;
    engine::Color road;
    engine::Color kerb;
    engine::Color kerbAlt;
    engine::Color marking;
    engine::Color clear;  // behind everything (letter-box bars)
};

// Unknown names get the meadow.
[[nodiscard]] TrackPalette TrackPaletteFor(std::string_view backdrop);

}  // namespace game
