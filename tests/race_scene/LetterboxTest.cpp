#include <gtest/gtest.h>

#include "game/race/scene/Letterbox.h"

namespace game {
namespace {

TEST(Letterbox, FitsTheScreenIntoThePermittedRatios) {
    struct Case {
        int w, h;
        engine::Rect viewport;
        float ratio;
    };
    const float minRatio = 0.5f;
    const float maxRatio = 0.625f;
    for (const Case& c : std::vector<Case>{
             {1080, 2400, {0.0f, 0.05f, 1.0f, 0.9f}, 0.5f},             // too narrow: bars top and bottom
             {1080, 1920, {0.0f, 0.0f, 1.0f, 1.0f}, 0.5625f},           // inside the range
             {1200, 1600, {1.0f / 12.0f, 0.0f, 5.0f / 6.0f, 1.0f}, 0.625f},  // too wide: bars left and right
             {1000, 2000, {0.0f, 0.0f, 1.0f, 1.0f}, 0.5f},              // exactly the narrowest
         }) {
        const LetterboxFit fit = FitLetterbox(c.w, c.h, minRatio, maxRatio);
        EXPECT_NEAR(fit.viewport.x, c.viewport.x, 1e-5f) << c.w << "x" << c.h;
        EXPECT_NEAR(fit.viewport.y, c.viewport.y, 1e-5f) << c.w << "x" << c.h;
        EXPECT_NEAR(fit.viewport.w, c.viewport.w, 1e-5f) << c.w << "x" << c.h;
        EXPECT_NEAR(fit.viewport.h, c.viewport.h, 1e-5f) << c.w << "x" << c.h;
        EXPECT_NEAR(fit.screenRatio, c.ratio, 1e-5f) << c.w << "x" << c.h;
    }
}

TEST(Letterbox, ScreenWithoutSizeDoesNotDivideByZero) {
    const LetterboxFit fit = FitLetterbox(0, 0, 0.5f, 0.7f);
    EXPECT_EQ(fit.screenRatio, 0.5f);
    EXPECT_EQ(fit.viewport.w, 1.0f);
}

}  // namespace
}  // namespace game
