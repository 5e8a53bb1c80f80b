#include "game/race/scene/Letterbox.h"

#include <algorithm>

namespace game {

LetterboxFit FitLetterbox(int screenWidth, int screenHeight, float minRatio, float maxRatio) {
    LetterboxFit fit;
    if (screenWidth <= 0 || screenHeight <= 0) {
        // A minimised window has no size; keep the whole view at the narrowest ratio.
        fit.screenRatio = minRatio;
        return fit;
    }
    const float r = static_cast<float>(screenWidth) / static_cast<float>(screenHeight);
    if (r > maxRatio) {
        const float width = maxRatio / r;
        fit.viewport = {(1.0f - width) * 0.5f, 0.0f, width, 1.0f};
        fit.screenRatio = width * r;
    } else if (r < minRatio) {
        const float height = r / minRatio;
        fit.viewport = {0.0f, (1.0f - height) * 0.5f, 1.0f, height};
        fit.screenRatio = r / height;
    } else {
        fit.screenRatio = r;
    }
    return fit;
}

ViewportInsets UnsafeBands(const engine::Rect& viewport, const engine::Rect& safe, float screenHeight) {
    if (safe.w <= 0.0f || safe.h <= 0.0f) return {};  // no sensible safe area: the whole screen
    // The safe area's top and bottom edges, measured from the top of the screen.
    const float safeTop = screenHeight - (safe.y + safe.h);
    const float safeBottom = screenHeight - safe.y;
    ViewportInsets insets;
    insets.top = std::clamp(safeTop - viewport.y, 0.0f, viewport.h);
    insets.bottom = std::clamp(viewport.y + viewport.h - safeBottom, 0.0f, viewport.h);
    return insets;
}

}  // namespace game
