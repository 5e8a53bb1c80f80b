/*
 * Turns the screen's safe area into anchors for the panel, and works them out again only when the
 * area differs from the last one seen.
 */
#include "game/ui/ScreenSafeArea.h"

#include "engine/core/GameObject.h"
#include "engine/ui/RectTransform.h"
#include "engine/render/Screen.h"

namespace game {

void ScreenSafeArea::Awake() {
    panel = gameObject().GetComponent<engine::RectTransform>();
    Refresh();
}

void ScreenSafeArea::Refresh() {
    const engine::Rect area = engine::Screen::SafeArea();
    if (area == lastSafeArea) return;
    lastSafeArea = area;
    Apply(area);
}

void ScreenSafeArea::Apply(const engine::Rect& area) {
    const auto w = static_cast<float>(engine::Screen::Width());
    const auto h = static_cast<float>(engine::Screen::Height());
    if (panel == nullptr || w <= 0.0f || h <= 0.0f) return;
    // Anchors are fractions of the screen: an area from y 120, 2160 high, on a screen 2400 high
    // gives 0.05 to 0.95.
    panel->SetAnchors({area.x / w, area.y / h}, {(area.x + area.w) / w, (area.y + area.h) / h});
}

}  // namespace game
