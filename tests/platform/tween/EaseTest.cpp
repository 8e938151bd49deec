/*
 * Checks the easing curves without an engine or clock: sampled points are compared with values
 * worked out by hand, then a walk over the name table checks what the curves have in common, their
 * ends and their clamping.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "platform/tween/Ease.h"

using namespace engine::tween;

TEST(Ease, CurvesHaveTheirKnownValues) {
    struct Case {
        Ease ease;
        double t, expected;
    };
    // InOutQuad at 0.75 is 1 - 2 * 0.25 * 0.25 = 0.875, and InCirc at 0.6 is 1 - sqrt(1 - 0.36) =
    // 0.2.
    const Case cases[] = {
        {Ease::Linear, 0.3, 0.3},         {Ease::InQuad, 0.5, 0.25},
        {Ease::OutQuad, 0.5, 0.75},       {Ease::InOutQuad, 0.25, 0.125},
        {Ease::InOutQuad, 0.75, 0.875},   {Ease::InCubic, 0.5, 0.125},
        {Ease::OutCubic, 0.5, 0.875},     {Ease::InQuart, 0.5, 0.0625},
        {Ease::InQuint, 0.5, 0.03125},    {Ease::InSine, 0.5, 1 - std::cos(M_PI / 4)},
        {Ease::InOutSine, 0.5, 0.5},      {Ease::InExpo, 0.5, 0.03125},
        {Ease::OutExpo, 0.5, 0.96875},    {Ease::InCirc, 0.6, 0.2},
        {Ease::OutBack, 0.5, 1.0876975},   // overshoots past the end
        {Ease::InBack, 0.5, -0.0876975},   // pulls back before the start
        {Ease::OutBounce, 1 / 2.75, 1.0},  // the first bounce touches the end
        {Ease::InOutBounce, 0.5, 0.5},    {Ease::OutElastic, 0.075, std::pow(2, -0.75) * std::sin(0) + 1},
    };
    for (const auto& c : cases)
        EXPECT_NEAR(Evaluate(c.ease, c.t), c.expected, 1e-6) << "ease " << static_cast<int>(c.ease) << " at " << c.t;
}

TEST(Ease, EveryCurveStartsAtZeroEndsAtOneAndClampsItsInput) {
    int count = 0;
    const EaseName* names = EaseNames(&count);
    // Holds while InOutBounce is the last enumerator; a curve added after it must change this line
    // too.
    EXPECT_EQ(count, static_cast<int>(Ease::InOutBounce) + 1);
    for (int i = 0; i < count; ++i) {
        // A row's index equals its enum value, so reordering either side alone fails here.
        EXPECT_EQ(static_cast<int>(names[i].ease), i) << names[i].name;
        EXPECT_EQ(Evaluate(names[i].ease, 0), 0.0) << names[i].name;
        EXPECT_EQ(Evaluate(names[i].ease, 1), 1.0) << names[i].name;
        EXPECT_EQ(Evaluate(names[i].ease, -3), 0.0) << names[i].name;
        EXPECT_EQ(Evaluate(names[i].ease, 7), 1.0) << names[i].name;
        // Close to the ends the curves are close to the ends (no jump at the boundaries).
        EXPECT_NEAR(Evaluate(names[i].ease, 1e-9), 0.0, 1e-3) << names[i].name;
        // The tolerance leaves room for exponential curves, which are still 2^-10, about 0.00098,
        // away from the end they approach.
        EXPECT_NEAR(Evaluate(names[i].ease, 1 - 1e-9), 1.0, 1e-3) << names[i].name;
    }
}
