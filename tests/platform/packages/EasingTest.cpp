/*
 * Checks the easing curves against known values and checks how they are looked up by name. One
 * table drives two tests: the first ties each name to its curve and compares the ends and two
 * points between, the second sweeps the whole run for overshoot and tries times outside 0 to 1. A
 * name must match exactly, and an unknown one gives no curve instead of a default.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "platform/packages/Easing.h"

namespace engine {
namespace {

struct Curve {
    const char* name;
    Ease ease;
    float quarter;  // at a quarter of the time
    float middle;
    bool overshoots;  // passes beyond 0 or 1 on the way
};

// Known values of the standard curves. In-out curves run their in curve to the middle, so they pass it
// at 0.5 and sit at half the in curve's middle a quarter of the way.
const Curve kCurves[] = {
    {"linear", Ease::Linear, 0.25f, 0.5f, false},
    {"easeInQuad", Ease::InQuad, 0.0625f, 0.25f, false},
    {"easeOutQuad", Ease::OutQuad, 0.4375f, 0.75f, false},
    {"easeInOutQuad", Ease::InOutQuad, 0.125f, 0.5f, false},
    {"easeInCubic", Ease::InCubic, 0.015625f, 0.125f, false},
    {"easeOutCubic", Ease::OutCubic, 0.578125f, 0.875f, false},
    {"easeInOutCubic", Ease::InOutCubic, 0.0625f, 0.5f, false},
    {"easeInQuart", Ease::InQuart, 0.00390625f, 0.0625f, false},
    {"easeOutQuart", Ease::OutQuart, 0.68359375f, 0.9375f, false},
    {"easeInOutQuart", Ease::InOutQuart, 0.03125f, 0.5f, false},
    {"easeInQuint", Ease::InQuint, 0.0009765625f, 0.03125f, false},
    {"easeOutQuint", Ease::OutQuint, 0.7626953f, 0.96875f, false},
    {"easeInOutQuint", Ease::InOutQuint, 0.015625f, 0.5f, false},
    {"easeInSine", Ease::InSine, 0.0761205f, 0.2928932f, false},
    {"easeOutSine", Ease::OutSine, 0.3826834f, 0.7071068f, false},
    {"easeInOutSine", Ease::InOutSine, 0.1464466f, 0.5f, false},
    {"easeInExpo", Ease::InExpo, 0.0055243f, 0.03125f, false},
    {"easeOutExpo", Ease::OutExpo, 0.8232233f, 0.96875f, false},
    {"easeInOutExpo", Ease::InOutExpo, 0.015625f, 0.5f, false},
    {"easeInCirc", Ease::InCirc, 0.0317542f, 0.1339746f, false},
    {"easeOutCirc", Ease::OutCirc, 0.6614378f, 0.8660254f, false},
    {"easeInOutCirc", Ease::InOutCirc, 0.0669873f, 0.5f, false},
    {"easeInBack", Ease::InBack, -0.0641366f, -0.0876975f, true},
    {"easeOutBack", Ease::OutBack, 0.8174097f, 1.0876975f, true},
    {"easeInOutBack", Ease::InOutBack, -0.0438488f, 0.5f, true},
    {"easeInElastic", Ease::InElastic, -0.0055243f, -0.015625f, true},
    {"easeOutElastic", Ease::OutElastic, 0.9116117f, 1.015625f, true},
    {"easeInOutElastic", Ease::InOutElastic, -0.0078125f, 0.5f, true},
    {"easeInBounce", Ease::InBounce, 0.0273438f, 0.234375f, false},
    {"easeOutBounce", Ease::OutBounce, 0.4726562f, 0.765625f, false},
    {"easeInOutBounce", Ease::InOutBounce, 0.1171875f, 0.5f, false},
};

TEST(Easing, EachCurveByNameStartsAtZeroPassesItsKnownValuesAndEndsAtOne) {
    for (const Curve& c : kCurves) {
        ASSERT_EQ(Easing::named(c.name), c.ease) << c.name;
        // The ends are held to exactly 0 and 1. The formula of the exponential in curve, 2^(10t -
        // 10), gives about 0.001 at time 0, so it does not reach 0 by itself.
        EXPECT_FLOAT_EQ(Easing::apply(c.ease, 0.0f), 0.0f) << c.name;
        // For the quadratic curves a quarter gives 0.25² = 0.0625 going in, 1 - 0.75² = 0.4375
        // going out, and half of 0.5² = 0.125 for in-out. The tolerance covers the rounded
        // decimals in the table.
        EXPECT_NEAR(Easing::apply(c.ease, 0.25f), c.quarter, 1e-5f) << c.name;
        EXPECT_NEAR(Easing::apply(c.ease, 0.5f), c.middle, 1e-5f) << c.name;
        EXPECT_FLOAT_EQ(Easing::apply(c.ease, 1.0f), 1.0f) << c.name;
    }
}

TEST(Easing, OnlyBackAndElasticLeaveTheRangeAndTimeBeyondTheEndsIsHeld) {
    for (const Curve& c : kCurves) {
        float low = 0.0f, high = 1.0f;
        // Takes 201 samples, 0.005 apart, with both ends included.
        for (int i = 0; i <= 200; ++i) {
            const float value = Easing::apply(c.ease, static_cast<float>(i) / 200.0f);
            low = std::min(low, value);
            high = std::max(high, value);
        }
        // The margin of 0.01 forgives rounding. The sweep is needed because two points can miss an
        // overshoot: easeInOutElastic is at -0.0078 after a quarter, still within the margin, and
        // at 0.5 in the middle.
        EXPECT_EQ(low < -0.01f || high > 1.01f, c.overshoots) << c.name << " spans " << low << ".." << high;
        EXPECT_FLOAT_EQ(Easing::apply(c.ease, -0.5f), 0.0f) << c.name;
        // Time is held at the end, not extrapolated: easeInQuad would otherwise reach 1.5² = 2.25
        // here.
        EXPECT_FLOAT_EQ(Easing::apply(c.ease, 1.5f), 1.0f) << c.name;
    }
}

TEST(Easing, NamesAreExact) {
    // Covers wrong capitals, missing pieces, a trailing blank and the empty name, so neither case
    // folding nor trimming may creep into the lookup.
    for (const char* name :
         {"", "Linear", "easeoutback", "EaseOutBack", "outBack", "easeBack", "easeOutBack "})
        EXPECT_FALSE(Easing::named(name)) << "'" << name << "'";
}

}  // namespace
}  // namespace engine
