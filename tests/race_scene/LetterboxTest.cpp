/*
 * Checks the letterbox arithmetic as plain functions, without a world or a scene. FitLetterbox
 * turns a screen size and two permitted width-to-height ratios into a viewport in fractions of the
 * screen, and UnsafeBands works in pixels and tells how much of a viewport's top and bottom lies
 * outside the safe area.
 */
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
    // 1080 / 2400 = 0.45 is below 0.5, so the view is 1080 / 0.5 = 2160 high, 0.9 of the screen,
    // with 0.05 left at each end. 1200 / 1600 = 0.75 is above 0.625, so the view is 1600 × 0.625 =
    // 1000 wide, 5/6 of the screen, with 1/12 at each side.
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
    // Without a size there is no ratio to work out; the expected answer is the narrowest permitted
    // ratio and the full width.
    const LetterboxFit fit = FitLetterbox(0, 0, 0.5f, 0.7f);
    EXPECT_EQ(fit.screenRatio, 0.5f);
    EXPECT_EQ(fit.viewport.w, 1.0f);
}

TEST(Letterbox, UnsafeBandsAreThePartsOfTheViewOutsideTheSafeArea) {
    struct Case {
        const char* name;
        engine::Rect viewport;  // pixels, y down
        engine::Rect safe;      // pixels, origin bottom left
        float screenHeight;
        float top, bottom;
    };
    // The safe area counts from the bottom, the viewport from the top. In the second case the safe
    // area ends at 48 + 1776 = 1824, which leaves 1920 - 1824 = 96 at the top. In the third, 2400
    // - 2300 = 100 pixels are unsafe, but the bar takes 60 of them and 40 remain. A safe area of
    // size zero counts as no information and gives no bands.
    const Case cases[] = {
        {"NoNotch", {0, 0, 1080, 1920}, {0, 0, 1080, 1920}, 1920, 0, 0},
        {"NotchAndHomeBar", {0, 0, 1080, 1920}, {0, 48, 1080, 1776}, 1920, 96, 48},
        // Bars above and below already hold part of the notch.
        {"NotchPartlyInTheBar", {0, 60, 1080, 2280}, {0, 0, 1080, 2300}, 2400, 40, 0},
        {"NotchInsideTheBar", {0, 120, 1080, 2160}, {0, 0, 1080, 2300}, 2400, 0, 0},
        {"LandscapeNotchAtTheSide", {555, 0, 810, 1080}, {100, 0, 1820, 1080}, 1080, 0, 0},
        {"SafeAreaWithoutSize", {0, 0, 1080, 1920}, {0, 0, 0, 0}, 1920, 0, 0},
    };
    for (const Case& c : cases) {
        const ViewportInsets insets = UnsafeBands(c.viewport, c.safe, c.screenHeight);
        EXPECT_FLOAT_EQ(insets.top, c.top) << c.name;
        EXPECT_FLOAT_EQ(insets.bottom, c.bottom) << c.name;
    }
}

}  // namespace
}  // namespace game
