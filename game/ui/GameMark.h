#pragma once
// The game's mark: a green rounded badge with a white figure-of-eight lane
// and an orange car riding it. One drawing for the splash logo, the menus
// and the desktop icons.
#include "engine/core/Math.h"

namespace engine {
class Painter;
}

namespace game {

class GameMark {
public:
    // Raised whenever the drawing changes: a mark kept from an older drawing is painted again.
    static constexpr unsigned Version = 1;
    // Draws the mark centred at `centre`, `size` pixels square. `carPhase`
    // (0..1) places the car along the lane, for a mark that moves.
    static void Draw(engine::Painter& painter, engine::Vec2 centre, float size, float carPhase = 0.12f);
    // A point of the lane for phase 0..1, in units of the mark's size about its centre.
    [[nodiscard]] static engine::Vec2 LanePoint(float phase);
};

}  // namespace game
