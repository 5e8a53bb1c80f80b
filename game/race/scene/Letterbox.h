#pragma once
// Fitting the camera to a permitted range of width/height ratios: screens that
// are too wide get bars left and right, too narrow ones bars top and bottom.
#include "engine/core/Math.h"

namespace game {

struct LetterboxFit {
    engine::Rect viewport{0.0f, 0.0f, 1.0f, 1.0f};  // normalized, origin bottom left
    float screenRatio = 1.0f;                       // width/height after the bars
};

[[nodiscard]] LetterboxFit FitLetterbox(int screenWidth, int screenHeight, float minRatio, float maxRatio);

// Pixels at the top and the bottom of the camera's viewport (pixels, y down)
// that lie outside the safe area (pixels, origin bottom left, as phones
// report it): what a notch or status bar and a home bar take from the view.
struct ViewportInsets {
    float top = 0.0f;
    float bottom = 0.0f;
};

[[nodiscard]] ViewportInsets UnsafeBands(const engine::Rect& viewportPixels, const engine::Rect& safeArea, float screenHeight);

}  // namespace game
