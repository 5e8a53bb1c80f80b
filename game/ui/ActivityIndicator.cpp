/*
 * Advances a phase in real time and draws a ring of circles around the rectangle's centre, each
 * sized and faded by how far it lags behind the head that the phase selects.
 */
#include "game/ui/ActivityIndicator.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Time.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiPainter.h"

namespace game {

void ActivityIndicator::Update() {
    phase = std::fmod(phase + engine::Time::UnscaledDeltaTime() * turnsPerSecond, 1.0f);
}

void ActivityIndicator::Draw(const engine::GraphicDraw& draw) {
    const engine::Rect& r = draw.rect.LocalRect();
    const engine::Vec2 centre{r.x + r.w * 0.5f, r.y + r.h * 0.5f};
    const float outer = std::min(r.w, r.h) * 0.5f;
    // The ring is drawn in by one full dot radius, so the dots stay inside: outer 50 gives dot 8
    // and ring 42.
    const float dot = outer * 0.16f;
    const float ring = outer - dot;
    const int head = static_cast<int>(phase * Dots);
    for (int i = 0; i < Dots; ++i) {
        // Clockwise from the top; the head is brightest and largest, the tail fades.
        const int behind = (head - i + Dots) % Dots;
        // With head 2 and i = 11, behind is (2 - 11 + 12) % 12 = 3 and fade 0.75: radius factor
        // 0.9, alpha factor 0.8.
        const float fade = 1.0f - static_cast<float>(behind) / Dots;
        const float angle = engine::Pi * 0.5f - 2.0f * engine::Pi * static_cast<float>(i) / Dots;
        const engine::Vec2 p{centre.x + ring * std::cos(angle), centre.y + ring * std::sin(angle)};
        draw.painter.FillCircle(draw.rect.LocalToScreen(), p, dot * (0.6f + 0.4f * fade),
                                Effective(GetColor(), draw.alpha * (0.2f + 0.8f * fade)));
    }
}

}  // namespace game
