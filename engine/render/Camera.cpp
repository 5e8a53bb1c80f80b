/*
 * Turns the camera's position, size and viewport into a View of pixels and world units, and keeps
 * the list from which Main picks. CurrentView feeds the screen size to ViewFor, which asks
 * ViewportFor for the normalized rectangle. That is either the one set by hand or, while an aspect
 * range is on, one worked out afresh by FitRatio for the given size.
 */
#include "engine/render/Camera.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/render/Screen.h"

namespace engine {
namespace {
std::vector<Camera*> liveCameras;  // main thread only, in the order they went live
}

Camera* Camera::Main() {
    World* w = World::Current();
    // The list spans worlds, so cameras of another world are passed over.
    for (Camera* c : liveCameras) {
        if (&c->gameObject().world() == w) return c;
    }
    return nullptr;
}

void Camera::OnEnable() { liveCameras.push_back(this); }
void Camera::OnDisable() { std::erase(liveCameras, this); }

LetterBox Camera::FitRatio(float r, float minRatio, float maxRatio) {
    LetterBox box;
    box.ratio = r;
    if (!(r > 0.0f)) return box;
    if (maxRatio > 0.0f && r > maxRatio) {
        // A ratio of 2 with a maximum of 0.5 gives a width of 0.25 starting at 0.375, so the bars
        // are equal.
        const float w = maxRatio / r;
        box.viewport = {(1.0f - w) * 0.5f, 0.0f, w, 1.0f};
        box.ratio = w * r;
    } else if (minRatio > 0.0f && r < minRatio) {
        const float h = r / minRatio;
        box.viewport = {0.0f, (1.0f - h) * 0.5f, 1.0f, h};
        box.ratio = r / h;
    }
    return box;
}

void Camera::SetViewport(const Rect& v) {
    const float x = std::clamp(v.x, 0.0f, 1.0f);
    const float y = std::clamp(v.y, 0.0f, 1.0f);
    // The size is cut to what the origin leaves: x 0.75 with width 0.5 becomes width 0.25.
    viewport_ = {x, y, std::clamp(v.w, 0.0f, 1.0f - x), std::clamp(v.h, 0.0f, 1.0f - y)};
    aspectLimited_ = false;
}

void Camera::SetAspectRange(float minRatio, float maxRatio) {
    minRatio_ = minRatio;
    maxRatio_ = maxRatio;
    aspectLimited_ = true;
}

Rect Camera::ViewportFor(int pw, int ph) const {
    if (!aspectLimited_ || pw <= 0 || ph <= 0) return viewport_;
    return FitRatio(static_cast<float>(pw) / static_cast<float>(ph), minRatio_, maxRatio_).viewport;
}

View Camera::ViewFor(int pw, int ph) const {
    const Rect v = ViewportFor(pw, ph);
    const auto w = static_cast<float>(pw);
    const auto h = static_cast<float>(ph);
    View view;
    // Whole pixels, so bars and viewport meet without a seam.
    const float x0 = std::round(v.x * w);
    const float y0 = std::round(v.y * h);
    view.pixelRect = {x0, y0, std::round((v.x + v.w) * w) - x0, std::round((v.y + v.h) * h) - y0};
    view.center = transform().Position();
    // At least one pixel high, so the scale stays above zero; 1920 pixels at size 5 give 192 per
    // unit.
    view.pixelsPerUnit = std::max(view.pixelRect.h, 1.0f) / (2.0f * orthographicSize_);
    return view;
}

View Camera::CurrentView() const { return ViewFor(Screen::Width(), Screen::Height()); }

float Camera::Aspect() const {
    const View v = CurrentView();
    return v.pixelRect.h > 0.0f ? v.pixelRect.w / v.pixelRect.h : 1.0f;
}

}  // namespace engine
