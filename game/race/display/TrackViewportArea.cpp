/*
 * Converts the camera's pixel viewport into anchors for the panel. AreaFor does the geometry
 * without touching any state, and Refresh feeds it the current screen and remembers the last
 * result to skip needless layout changes.
 */
#include "game/race/display/TrackViewportArea.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/render/Camera.h"
#include "engine/render/Screen.h"
#include "engine/ui/RectTransform.h"

namespace game {

engine::Rect TrackViewportArea::AreaFor(const engine::Rect& viewport, const engine::Rect& safe, float w, float h) {
    // The viewport flipped to a bottom-left origin, then cut to the safe area.
    const float left = std::max(viewport.x, safe.x);
    const float right = std::min(viewport.x + viewport.w, safe.x + safe.w);
    // On a screen 1000 high, a viewport with y 50 and height 800 runs from 150 to 950 once
    // flipped.
    const float bottom = std::max(h - (viewport.y + viewport.h), safe.y);
    const float top = std::min(h - viewport.y, safe.y + safe.h);
    if (right <= left || top <= bottom) return {0.0f, 0.0f, w, h};  // nothing sensible left: the whole screen
    return {left, bottom, right - left, top - bottom};
}

void TrackViewportArea::Awake() {
    panel = gameObject().GetComponent<engine::RectTransform>();
    Refresh();
}

void TrackViewportArea::Refresh() {
    const auto w = static_cast<float>(engine::Screen::Width());
    const auto h = static_cast<float>(engine::Screen::Height());
    // A screen without size would mean dividing by zero in the anchors below.
    if (panel == nullptr || w <= 0.0f || h <= 0.0f) return;
    const engine::Camera* camera = engine::Camera::Main();
    const engine::Rect viewport = camera != nullptr ? camera->CurrentView().pixelRect : engine::Rect{0.0f, 0.0f, w, h};
    const engine::Rect area = AreaFor(viewport, engine::Screen::SafeArea(), w, h);
    // The screen size is compared too, because the same pixel area gives different anchor
    // fractions on another size.
    if (area == lastArea && lastScreen == engine::Vec2{w, h}) return;
    lastArea = area;
    lastScreen = {w, h};
    panel->SetAnchors({area.x / w, area.y / h}, {(area.x + area.w) / w, (area.y + area.h) / h});
}

}  // namespace game
