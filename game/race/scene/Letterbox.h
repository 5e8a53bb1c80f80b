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

}  // namespace game
