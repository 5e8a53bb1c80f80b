/*
 * Paints the mark back to front: the badge, the lane as two strokes, then the car. Draw and the
 * car share LanePoint, so the car sits on the lane's centre line at any phase. All measures are
 * fractions of the size, so the mark keeps its proportions at every scale.
 */
#include "game/ui/GameMark.h"

#include <array>
#include <cmath>

#include "engine/render/Painter.h"
#include "game/ui/Widgets.h"

namespace game {
namespace {

constexpr int kLanePoints = 72;
constexpr float kTau = 6.28318530718f;

}  // namespace

// The y term equals 0.16 * sin(2t), so y runs through two cycles while x runs through one. Phase 0
// and 0.5 both give the centre, where the lane crosses itself; 0.25 gives (0.34, 0), the right
// end. Phases outside 0..1 wrap round.
engine::Vec2 GameMark::LanePoint(float phase) {
    // A lemniscate of Gerono, wider than tall: the loop the cars drive.
    const float t = phase * kTau;
    return {0.34f * std::sin(t), 0.2f * std::sin(t) * std::cos(t) * 1.6f};
}

void GameMark::Draw(engine::Painter& painter, engine::Vec2 centre, float size, float carPhase) {
    const float half = size * 0.5f;
    const engine::Rect badge{centre.x - half, centre.y - half, size, size};
    // One convex outline filled at once: a rounded rectangle made of pieces shows its seams.
    constexpr int arc = 10;
    const float r = size * 0.24f;
    std::array<engine::Vec2, 4 * (arc + 1)> outline{};
    const engine::Vec2 corners[4] = {{badge.x + size - r, badge.y + r},
                                     {badge.x + size - r, badge.y + size - r},
                                     {badge.x + r, badge.y + size - r},
                                     {badge.x + r, badge.y + r}};
    for (int c = 0; c < 4; ++c) {
        for (int i = 0; i <= arc; ++i) {
            // Corner c sweeps the quarter turn from (c - 1) * 90 degrees, so corner 0 goes from
            // -90 to 0. The order of the corners must match these angles; the straight sides are
            // the joins between one arc's last point and the next arc's first.
            const float a = (static_cast<float>(c) - 1.0f + static_cast<float>(i) / arc) * kTau * 0.25f;
            outline[static_cast<std::size_t>(c * (arc + 1) + i)] = {corners[c].x + r * std::cos(a), corners[c].y + r * std::sin(a)};
        }
    }
    painter.FillPolygon(outline, Palette::Primary);

    std::array<engine::Vec2, kLanePoints> lane{};
    for (int i = 0; i < kLanePoints; ++i) {
        // Sampling stops at phase 71/72, since phase 1 would repeat the first point.
        const engine::Vec2 p = LanePoint(static_cast<float>(i) / kLanePoints);
        lane[static_cast<std::size_t>(i)] = {centre.x + p.x * size, centre.y + p.y * size};
    }
    // The wider dark stroke goes first; the white one over it leaves a dark rim of 0.015 * size on
    // each side, 1.5 pixels at size 100.
    painter.DrawPolyline(lane, size * 0.105f, Palette::PrimaryDark, true);
    painter.DrawPolyline(lane, size * 0.075f, Palette::White, true);

    const engine::Vec2 c = LanePoint(carPhase);
    const engine::Vec2 car{centre.x + c.x * size, centre.y + c.y * size};
    painter.FillCircle(car, size * 0.085f, Palette::White);
    painter.FillCircle(car, size * 0.062f, Palette::Accent);
}

}  // namespace game
