// Keyframe curves and the ready-made eases.
#include <gtest/gtest.h>

#include "engine/anim/Curve.h"

namespace {

using engine::Curve;

// Both ends are exact for each ease, and a time outside 0..1 takes the value of the nearer end, so
// -2 reads 0 and 3 reads 1.
TEST(Curve, EasesRunFromZeroToOneAndHoldOutside) {
    struct Case {
        const char* name;
        Curve curve;
    };
    const Case cases[] = {{"linear", Curve::Linear()},   {"easeIn", Curve::EaseIn()},
                          {"easeOut", Curve::EaseOut()}, {"easeInOut", Curve::EaseInOut()},
                          {"backOut", Curve::BackOut()}};
    for (const Case& c : cases) {
        EXPECT_FLOAT_EQ(c.curve.Evaluate(0.0f), 0.0f) << c.name;
        EXPECT_FLOAT_EQ(c.curve.Evaluate(1.0f), 1.0f) << c.name;
        EXPECT_FLOAT_EQ(c.curve.Evaluate(-2.0f), 0.0f) << c.name;
        EXPECT_FLOAT_EQ(c.curve.Evaluate(3.0f), 1.0f) << c.name;
    }
    EXPECT_FLOAT_EQ(Curve::Linear().Evaluate(0.25f), 0.25f);
    EXPECT_FLOAT_EQ(Curve::EaseInOut().Evaluate(0.5f), 0.5f);
    // Checked off centre because a straight line would also give 0.5 at the middle.
    EXPECT_LT(Curve::EaseInOut().Evaluate(0.2f), 0.2f);
    EXPECT_LT(Curve::EaseIn().Evaluate(0.5f), 0.5f);
    EXPECT_GT(Curve::EaseOut().Evaluate(0.5f), 0.5f);
    EXPECT_GT(Curve::BackOut().Evaluate(0.6f), 1.0f) << "overshoots before settling";
}

TEST(Curve, KeysInAnyOrderAndRemapping) {
    Curve c;
    // The keys arrive at times 2, 0 and 1, so a lookup relying on insertion order would pick the
    // wrong pair.
    c.AddKey({2.0f, 10.0f, 0.0f, 0.0f});
    c.AddKey({0.0f, 0.0f, 0.0f, 0.0f});
    c.AddKey({1.0f, 4.0f, 0.0f, 0.0f});
    EXPECT_FLOAT_EQ(c.Evaluate(1.0f), 4.0f);
    EXPECT_FLOAT_EQ(c.Evaluate(1.5f), 7.0f);  // flat tangents: half way at the middle
    EXPECT_FLOAT_EQ(c.Duration(), 2.0f);

    // A duration, a start value and an end value. Time 0.25 is half of 0.5, giving -22.5 + 0.5 *
    // -45 = -45; the end lies below the start, so the span is negative.
    const Curve r = Curve::Linear().Remapped(0.5f, -22.5f, -67.5f);
    EXPECT_FLOAT_EQ(r.Evaluate(0.0f), -22.5f);
    EXPECT_FLOAT_EQ(r.Evaluate(0.25f), -45.0f);
    EXPECT_FLOAT_EQ(r.Evaluate(0.5f), -67.5f);
    EXPECT_FLOAT_EQ(Curve().Evaluate(0.3f), 0.0f) << "an empty curve is 0";
    EXPECT_FLOAT_EQ(Curve::Constant(0.7f).Evaluate(5.0f), 0.7f);
}

}  // namespace
