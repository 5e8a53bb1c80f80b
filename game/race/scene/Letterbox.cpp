#include "game/race/scene/Letterbox.h"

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

}  // namespace game
