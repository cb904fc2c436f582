/*
 * Checks two small value types used by the camera rig: a binding that turns one frame of input
 * into a change, and a number kept inside a range. The binding tests feed a TouchInput by hand and
 * compare the result with a figure that scales with the frame's seconds. The range tests pin down
 * when clamping happens: on a write of the current value and on arithmetic, but neither at
 * construction nor when a limit moves.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "camera/CameraControl.h"
#include "camera/LimitedFloat.h"
#include "platform/input/TouchInput.h"

namespace {

// Each case feeds the touch input one frame's worth and reads the binding's change for that frame.
TEST(CameraControlTest, TurnsPointerAxesAndHeldKeysIntoAFramesChange) {
    // A null axis or key means that input is not fed. Pointer results are axis x step x 100 x
    // seconds, so pointer x gives 0.2 x 0.5 x 100 x 0.1 = 1.0. The wheel uses the same product
    // with its sign turned: 0.1 x 2 x 100 x 0.02 gives -0.4. A key gives step x seconds. With both
    // active, the pointer's 1.0 stands alone, where adding the key would make 2.0.
    struct Case {
        const char* name;
        CameraControl control;
        const char* axis;
        float axisValue;
        const char* heldKey;
        float seconds;
        float expected;
    };
    const Case cases[] = {
        {"scroll forward lowers a positive step",
         {TargetEnum::Distance, MouseCodeEnum::ScrollWheel, 2.0f},
         "Mouse ScrollWheel",
         0.1f,
         nullptr,
         0.02f,
         -0.4f},
        {"pointer x scales by a hundred a second",
         {TargetEnum::PanX, MouseCodeEnum::X, 0.5f},
         "Mouse X",
         0.2f,
         nullptr,
         0.1f,
         1.0f},
        {"pointer y", {TargetEnum::Height, MouseCodeEnum::Y, -1.0f}, "Mouse Y", 0.1f, nullptr, 0.5f, -5.0f},
        {"held key gives the step a second",
         {TargetEnum::PanX, 276, -1.0f},
         nullptr,
         0.0f,
         "Left",
         0.5f,
         -0.5f},
        {"a key not held gives nothing", {TargetEnum::PanX, 275, 1.0f}, nullptr, 0.0f, "Left", 0.5f, 0.0f},
        {"the pointer wins while it moves",
         {TargetEnum::PanX, 275, MouseCodeEnum::X, 1.0f},
         "Mouse X",
         0.01f,
         "Right",
         1.0f,
         1.0f},
        {"the key serves while the pointer rests",
         {TargetEnum::PanX, 275, MouseCodeEnum::X, 2.0f},
         nullptr,
         0.0f,
         "Right",
         0.25f,
         0.5f},
        {"no key and no pointer", CameraControl{}, "Mouse ScrollWheel", 1.0f, "Left", 1.0f, 0.0f},
        {"an axis the binding does not read",
         {TargetEnum::PanX, MouseCodeEnum::X, 1.0f},
         "Mouse Y",
         1.0f,
         nullptr,
         1.0f,
         0.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A new input for each case, so no axis or held key carries over from the one before.
        engine::TouchInput input;
        if (c.axis) input.addAxis(c.axis, c.axisValue);
        if (c.heldKey) input.setKey(c.heldKey, true);
        EXPECT_NEAR(c.control.Value(input, c.seconds), c.expected, 1e-5f);
    }
}

TEST(CameraControlTest, AKeyHeldForHalfASecondSumsToHalfItsStep) {
    engine::TouchInput input;
    input.setKey("Left", true);
    const CameraControl control(TargetEnum::PanX, 276, -1.0f);
    float total = 0.0f;
    // 30 frames of 1/60 s at a step of -1 a second make -0.5, whatever the frame length, as long
    // as the seconds add up.
    for (int frame = 0; frame < 30; ++frame) total += control.Value(input, 1.0f / 60.0f);
    EXPECT_NEAR(total, -0.5f, 1e-5f);
}

TEST(CameraControlTest, StoredKeyCodesNameTheInputsKeys) {
    // Letters are known by their lower-case code: 'w' names "W", while 'W' names nothing. A code
    // without a key gives an empty name.
    const struct {
        int code;
        const char* name;
    } cases[] = {{276, "Left"}, {275, "Right"}, {273, "Up"}, {274, "Down"}, {32, "Space"},
                 {'w', "W"},    {'7', "7"},     {0, ""},     {999, ""},     {'W', ""}};
    for (const auto& c : cases) EXPECT_EQ(CameraControl::keyName(c.code), c.name) << c.code;
}

TEST(LimitedFloatTest, EveryWriteOfTheCurrentValueStaysInsideTheRange) {
    struct Case {
        const char* name;
        float min, max, write, expected;
    };
    const Case cases[] = {
        {"below the minimum", 1, 10, 0.5f, 1},
        {"above the maximum", 1, 10, 12, 10},
        {"inside", 1, 10, 4, 4},
        {"on the edge", 1, 10, 10, 10},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        LimitedFloat value(5, c.min, c.max);
        value.setCurrent(c.write);
        EXPECT_EQ(value.Current(), c.expected);
    }
}

TEST(LimitedFloatTest, ArithmeticGivesAClampedCopyAndLeavesTheOperand) {
    const LimitedFloat three(3, 1, 10);
    // 3 - 5 = -2 is raised to 1, and below 3 + 20 = 23 is lowered to 10. The result carries the
    // operand's range along.
    const LimitedFloat less = three + -5.0f;
    EXPECT_EQ(less.Current(), 1);
    EXPECT_EQ(three.Current(), 3);
    const LimitedFloat more = three - -20.0f;
    EXPECT_EQ(more.Current(), 10);
    EXPECT_EQ(more.Min(), 1);
    EXPECT_EQ(more.Max(), 10);
}

TEST(LimitedFloatTest, TheRangeNeverInvertsAndNaNIsNotStored) {
    LimitedFloat value(2, 1, 10);
    value.setMax(0.5f);
    EXPECT_EQ(value.Max(), 1) << "a maximum below the minimum is held at the minimum";
    EXPECT_EQ(value.Current(), 2) << "a range write does not re-clamp";

    // Raising the minimum to 5 leaves a range of the single value 5, so writing 4 or 6 both end at
    // 5.
    LimitedFloat raised(4, 1, 3);
    raised.setMin(5);
    EXPECT_EQ(raised.Max(), 5) << "a minimum above the maximum takes the maximum with it";
    raised.setCurrent(4);
    EXPECT_EQ(raised.Current(), 5);
    raised.setCurrent(6);
    EXPECT_EQ(raised.Current(), 5);

    // Comparisons with NaN are false, so a plain clamp by comparison could let it through. A
    // stored NaN would fail these checks, because it does not equal even itself.
    const float nan = std::numeric_limits<float>::quiet_NaN();
    raised.setCurrent(nan);
    raised.setMin(nan);
    raised.setMax(nan);
    EXPECT_EQ(raised.Current(), 5);
    EXPECT_EQ(raised.Min(), 5);
    EXPECT_EQ(raised.Max(), 5);
    EXPECT_EQ((raised + nan).Current(), 5);
}

TEST(LimitedFloatTest, ConstructorsStoreTheStartUnclampedUntilTheFirstWrite) {
    LimitedFloat outside(20, 1, 10);
    EXPECT_EQ(outside.Current(), 20);
    // Adding zero changes nothing but still passes through the clamp, which brings the copy from
    // 20 down to 10.
    EXPECT_EQ((outside + 0.0f).Current(), 10);

    const LimitedFloat open(7);
    EXPECT_EQ(open.Min(), -3.4028235e38f);
    EXPECT_EQ(open.Max(), 3.4028235e38f);
    const LimitedInt whole(7);
    // Written as a subtraction because 2147483648 does not fit an int, so the lowest value cannot
    // be spelled as one negated int literal.
    EXPECT_EQ(whole.Min(), -2147483647 - 1);
    EXPECT_EQ(whole.Max(), 2147483647);
    EXPECT_EQ((LimitedInt(3, 1, 10) + 9).Current(), 10);
    // 7 + 2147483647 lies beyond int, where signed overflow is undefined, so the sum has to be
    // limited before it is stored as an int.
    EXPECT_EQ((whole + 2147483647).Current(), 2147483647) << "clamped, not wrapped";
}

}  // namespace
