#pragma once
// How world units land on pixels: an orthographic view into a pixel rectangle
// of the target (y down). Cameras produce one per frame; drawing code uses it.
#include "engine/core/Math.h"
#include "engine/core/Transform.h"

namespace engine {

struct View {
    Rect pixelRect;              // viewport on the target, pixels, y down
    Vec2 center;                 // world point at the viewport's centre
    float pixelsPerUnit = 100.0f;

    [[nodiscard]] Vec2 WorldToPixel(Vec2 w) const {
        return {pixelRect.x + pixelRect.w * 0.5f + (w.x - center.x) * pixelsPerUnit,
                pixelRect.y + pixelRect.h * 0.5f - (w.y - center.y) * pixelsPerUnit};
    }
    [[nodiscard]] Vec2 PixelToWorld(Vec2 p) const {
        return {center.x + (p.x - pixelRect.x - pixelRect.w * 0.5f) / pixelsPerUnit,
                center.y - (p.y - pixelRect.y - pixelRect.h * 0.5f) / pixelsPerUnit};
    }
    // World to pixel as a matrix, to put in front of an object's transform.
    [[nodiscard]] Affine2 Matrix() const {
        return {pixelsPerUnit, 0.0f, 0.0f, -pixelsPerUnit, pixelRect.x + pixelRect.w * 0.5f - center.x * pixelsPerUnit,
                pixelRect.y + pixelRect.h * 0.5f + center.y * pixelsPerUnit};
    }
    // The visible world rectangle (x, y = bottom-left corner).
    [[nodiscard]] Rect WorldRect() const {
        const float w = pixelRect.w / pixelsPerUnit;
        const float h = pixelRect.h / pixelsPerUnit;
        return {center.x - w * 0.5f, center.y - h * 0.5f, w, h};
    }
};

}  // namespace engine
