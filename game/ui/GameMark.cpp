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

engine::Vec2 GameMark::LanePoint(float phase) {
    // A lemniscate of Gerono, wider than tall: the loop the cars drive.
    const float t = phase * kTau;
    return {0.34f * std::sin(t), 0.2f * std::sin(t) * std::cos(t) * 1.6f};
}

void GameMark::Draw(engine::Painter& painter, engine::Vec2 centre, float size, float carPhase) {
    const float half = size * 0.5f;
    const engine::Rect badge{centre.x - half, centre.y - half, size, size};
    painter.FillRoundedRect({badge.x, badge.y + size * 0.035f, size, size}, size * 0.24f, Palette::PrimaryDark);
    painter.FillRoundedRect(badge, size * 0.24f, Palette::Primary);

    std::array<engine::Vec2, kLanePoints> lane{};
    for (int i = 0; i < kLanePoints; ++i) {
        const engine::Vec2 p = LanePoint(static_cast<float>(i) / kLanePoints);
        lane[static_cast<std::size_t>(i)] = {centre.x + p.x * size, centre.y + p.y * size};
    }
    painter.DrawPolyline(lane, size * 0.105f, Palette::PrimaryDark, true);
    painter.DrawPolyline(lane, size * 0.075f, Palette::White, true);

    const engine::Vec2 c = LanePoint(carPhase);
    const engine::Vec2 car{centre.x + c.x * size, centre.y + c.y * size};
    painter.FillCircle(car, size * 0.085f, Palette::White);
    painter.FillCircle(car, size * 0.062f, Palette::Accent);
}

}  // namespace game
