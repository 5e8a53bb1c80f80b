#include <gtest/gtest.h>

#include "game/data/TrackFraming.h"

namespace game::test {
namespace {

// One straight lane across the view at height y (road 0.6: its kerb edge is 0.36 off the line).
struct Straight {
    TrackData track;
    TrackGeometry geometry;
    Straight(float top, float bottom, bool practice = false) {
        track.look.roadWidth = 0.6f;
        track.practice = practice;
        geometry.lanes.push_back({{}, {{-2.0f, top}, {2.0f, top}, {2.0f, bottom}, {-2.0f, bottom}}, 0.0f});
    }
};

TEST(TrackFraming, InsetsWidenTheBandsTheTrackKeepsClearOf) {
    // The view is 10 units tall: the display's band ends 5 - 1.45 - 0.05 = 3.5 below the top.
    struct Case {
        const char* name;
        float top, bottom;  // lane heights
        bool practice;
        FramingInsets insets;
        float shift, overlap;
    };
    const Case cases[] = {
        {"FitsAsItIs", 3.0f, -3.0f, false, {}, 0.0f, 0.0f},
        {"MovedBelowTheDisplay", 3.34f, -3.0f, false, {}, 0.2f, 0.0f},
        {"NotchPushesItFurther", 3.34f, -3.0f, false, {0.5f, 0.0f}, 0.7f, 0.0f},
        {"NotchOnATrackThatFitted", 3.0f, -3.0f, false, {0.5f, 0.0f}, 0.36f, 0.0f},
        // Room below is 4.95 - 3.36 = 1.59: a tall notch leaves the rest under the display.
        {"NoRoomForAllOfIt", 3.34f, -3.0f, false, {2.0f, 0.0f}, 1.59f, 0.61f},
        {"HomeBarTakesTheRoomBelow", 3.34f, -3.0f, false, {0.5f, 1.0f}, 0.59f, 0.11f},
        {"PracticeButtonAndHomeBar", 3.34f, -2.6f, true, {0.0f, 0.2f}, 0.19f, 0.01f},
        {"NegativeInsetsCountAsNone", 3.34f, -3.0f, false, {-1.0f, -1.0f}, 0.2f, 0.0f},
    };
    for (const Case& c : cases) {
        const Straight s(c.top, c.bottom, c.practice);
        EXPECT_NEAR(TrackFraming::ShiftDown(s.track, s.geometry, c.insets), c.shift, 1e-4f) << c.name;
        EXPECT_NEAR(TrackFraming::Overlap(s.track, s.geometry, c.insets), c.overlap, 1e-4f) << c.name;
    }
}

TEST(TrackFraming, ATrackWiderOrTallerThanItsViewIsScaledDownToFit) {
    // The view is 5.625 x 10; kerbs lie 0.36 off the lane, the margin is 0.05.
    struct Case {
        const char* name;
        float halfWidth, top, bottom;
        float fit;
    };
    const Case cases[] = {
        {"FitsAsItIs", 2.0f, 3.0f, -3.0f, 1.0f},
        {"KerbsPastTheSides", 3.0f, 3.0f, -3.0f, (2.8125f - 0.05f) / 3.36f},
        // Room for 10 - 1.45 - 0.1 = 8.45 of road from kerb to kerb.
        {"TallerThanTheRoomBelowTheDisplay", 2.0f, 4.5f, -4.5f, 8.45f / 9.72f},
    };
    for (const Case& c : cases) {
        Straight s(c.top, c.bottom);
        for (auto& p : s.geometry.lanes.front().points) p.x = p.x > 0.0f ? c.halfWidth : -c.halfWidth;
        const float fit = TrackFraming::FitScale(s.track, s.geometry);
        EXPECT_NEAR(fit, c.fit, 1e-4f) << c.name;
        EXPECT_NEAR(TrackFraming::Overlap(s.track, s.geometry, {}, fit), 0.0f, 1e-4f) << c.name;
    }
}

}  // namespace
}  // namespace game::test
