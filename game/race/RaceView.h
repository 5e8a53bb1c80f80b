#pragma once
// How the race's world units land on pixels: the camera's letter-boxed
// viewport, its height showing twice the orthographic size, centred on the
// camera object. Every race renderer draws through this one mapping.
#include "engine/core/Math.h"
#include "engine/core/Transform.h"

namespace game {

struct RaceView {
    engine::Rect pixelRect;  // viewport in pixels, y down
    engine::Vec2 center;     // world point at the viewport's centre
    float pixelsPerUnit = 100.0f;

    [[nodiscard]] engine::Vec2 WorldToPixel(engine::Vec2 w) const {
        return {pixelRect.x + pixelRect.w * 0.5f + (w.x - center.x) * pixelsPerUnit,
                pixelRect.y + pixelRect.h * 0.5f - (w.y - center.y) * pixelsPerUnit};
    }
    [[nodiscard]] engine::Vec2 PixelToWorld(engine::Vec2 p) const {
        return {center.x + (p.x - pixelRect.x - pixelRect.w * 0.5f) / pixelsPerUnit,
                center.y - (p.y - pixelRect.y - pixelRect.h * 0.5f) / pixelsPerUnit};
    }
    [[nodiscard]] engine::Affine2 Matrix() const {
        return {pixelsPerUnit, 0.0f, 0.0f, -pixelsPerUnit, pixelRect.x + pixelRect.w * 0.5f - center.x * pixelsPerUnit,
                pixelRect.y + pixelRect.h * 0.5f + center.y * pixelsPerUnit};
    }
    // Visible world rectangle (x, y = bottom-left corner).
    [[nodiscard]] engine::Rect WorldRect() const {
        const float w = pixelRect.w / pixelsPerUnit;
        const float h = pixelRect.h / pixelsPerUnit;
        return {center.x - w * 0.5f, center.y - h * 0.5f, w, h};
    }
};

// The view of the race camera for a target of this many pixels; without a
// camera, the whole target showing ten units of height around the origin.
[[nodiscard]] RaceView CurrentRaceView(int pixelWidth, int pixelHeight);

}  // namespace game
