/*
 * Checks the small motions of menu elements by sampling an object's transform at known times or
 * after known input. The tween tests advance the clock in fixed steps and compare position, scale
 * and yaw with values worked out by hand. The turning tests feed drags or axis motion, either
 * straight to the component or through the input services, and read the result as a yaw angle.
 * Steps and input are exact, so the tolerances cover only rounding.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <glm/gtc/quaternion.hpp>
#include <string>

#include "menus/RotateCharacter.h"
#include "menus/RotateObject.h"
#include "menus/SimpleRotation.h"
#include "menus/Tween_Ui.h"
#include "menus/tweenMoveAndRotate.h"
#include "menus/tweenOnlyScale.h"
#include "menus/tweenScalLoop.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/input/TouchInput.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/InputRouter.h"
#include "platform/ui/PointerEvents.h"
#include "platform/ui/RectTransform.h"
#include "support/GameFixture.h"

namespace {

// Turns the forward axis by the object's rotation and measures its angle in the ground plane, in
// degrees between -180 and 180. Facing +z gives 0 and facing +x gives 90.
float yaw(const engine::GameObject& object) {
    const glm::vec3 forward = object.transform().rotation() * glm::vec3(0, 0, 1);
    return glm::degrees(std::atan2(forward.x, forward.z));
}

// until() takes an absolute clock reading, not a duration. Its slack of 1e-9 keeps a clock that
// rounding left just short of the target from running one more quarter-second frame, which would
// shift the sample.
class IdleMotionTest : public GameFixture {
protected:
    // Runs frames of a quarter second of unscaled time until the clock reads `seconds`.
    void until(double seconds) {
        while (engine.time().unscaledTime() + 1e-9 < seconds) engine.step(0.25f);
    }
};

// Legs of 1 s towards x = 4 (move), scale 3 and a 90-degree turn, sampled at 0.5, 1.5 and 2.5 s.
TEST_F(IdleMotionTest, EachElementLoopsTheWayItsComponentSays) {
    // The lambda is generic because the tween classes are set up through fields of the same names.
    // Only components with move and turn fields can go through it; the scale-only ones use the
    // next lambda.
    const auto legs = [](auto* tween) {
        tween->xNew = 4;
        tween->yNewRot = 90;
        tween->xNewScl = tween->yNewScl = tween->zNewScl = 3;
        tween->movingtime = tween->rotatingtime = tween->scalingtime = 1;
    };
    const auto scale = [](auto* tween) {
        tween->xNewScl = tween->yNewScl = tween->zNewScl = 3;
        tween->scalingtime = 1;
    };
    struct Case {
        const char* name;
        std::function<void(engine::GameObject&)> add;
        float x[3], scale[3], yaw[3];
    };
    // From x 0, scale 1 and yaw 0, half of a one-second leg gives x 2, scale 2 and yaw 45. A
    // property that loops is halfway again at 1.5 and 2.5 seconds and so reads the same three
    // times. One that runs once reads 2 and then holds its end value of 3.
    const Case cases[] = {
        {"Tween_Ui",
         [&](engine::GameObject& o) { legs(o.addComponent<Tween_Ui>()); },
         {2, 2, 2},
         {2, 2, 2},
         {45, 45, 45}},
        {"tweenMoveAndRotate",
         [&](engine::GameObject& o) { legs(o.addComponent<tweenMoveAndRotate>()); },
         {2, 2, 2},
         {2, 3, 3},
         {45, 45, 45}},
        {"tweenOnlyScale",
         [&](engine::GameObject& o) { scale(o.addComponent<tweenOnlyScale>()); },
         {0, 0, 0},
         {2, 3, 3},
         {0, 0, 0}},
        {"tweenOnlyScale pulsing",
         [&](engine::GameObject& o) {
             auto* pulse = o.addComponent<tweenOnlyScale>();
             scale(pulse);
             // Istrue turns the single scaling into a loop, so the expected scales change from 2,
             // 3, 3 to 2, 2, 2.
             pulse->Istrue = true;
         },
         {0, 0, 0},
         {2, 2, 2},
         {0, 0, 0}},
        {"tweenScalLoop",
         [&](engine::GameObject& o) { scale(o.addComponent<tweenScalLoop>()); },
         {0, 0, 0},
         {2, 2, 2},
         {0, 0, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        engine::GameObject& element = engine.createObject(c.name);
        c.add(element);
        const double start = engine.time().unscaledTime();
        // A frame of zero length lets the new component begin without moving the clock, so its leg
        // is timed from the start value taken above.
        engine.stepFrames(1, 0.0f);
        for (int i = 0; i < 3; ++i) {
            // The clock runs on from case to case, so sample times are counted from this element's
            // own start. Two frames of 0.25 seconds reach the first sample and four more reach
            // each later one.
            until(start + 0.5 + i);
            EXPECT_NEAR(element.transform().localPosition.x, c.x[i], 1e-3) << "at " << 0.5 + i << " s";
            EXPECT_NEAR(element.transform().localScale.y, c.scale[i], 1e-3) << "at " << 0.5 + i << " s";
            EXPECT_NEAR(yaw(element), c.yaw[i], 1e-2) << "at " << 0.5 + i << " s";
        }
        engine.destroy(element);
    }
}

TEST_F(IdleMotionTest, ALegOfNoTimeLandsAndHolds) {
    engine::GameObject& element = engine.createObject("Badge");
    auto* pulse = element.addComponent<tweenScalLoop>();
    pulse->xNewScl = pulse->yNewScl = pulse->zNewScl = 2;
    // A duration of zero leaves no span to divide the elapsed time by. The tween must go straight
    // to its end scale of 2 and stay there, also while the time scale is zero.
    pulse->scalingtime = 0;
    engine.stepFrames(3);
    EXPECT_FLOAT_EQ(element.transform().localScale.x, 2.0f);
    engine.time().setTimeScale(0.0f);
    engine.stepSeconds(1.0f);
    EXPECT_FLOAT_EQ(element.transform().localScale.x, 2.0f);
}

TEST_F(IdleMotionTest, ADragTurnsByItsSideOnlyAndFollowsTheFirstPointer) {
    engine::GameObject& model = engine.createObject("Model");
    auto* rotator = engine.createObject("Area").addComponent<RotateObject>();
    rotator->whatToRotate = &model;
    // The turn per drag event is one divided by smoothing: 2 gives half a degree here, and 0.5
    // gives two degrees in the mouse test below.
    rotator->smoothing = 2;
    rotator->pointerDown(0, {100, 100});
    rotator->drag(0, {100, 100});
    EXPECT_FALSE(std::isnan(yaw(model))) << "a drag on the press point has no direction";
    EXPECT_FLOAT_EQ(yaw(model), 0.0f);
    // The side is judged against the press point and not the previous event. Both 400 and 101 lie
    // right of 100, so each adds -0.5 and the yaw reaches -1, although the second event moved
    // left.
    rotator->drag(0, {400, 100});
    rotator->drag(0, {101, 100});
    EXPECT_NEAR(yaw(model), -1.0f, 1e-4) << "half a degree per event, however far";
    rotator->drag(0, {100, 300});
    EXPECT_NEAR(yaw(model), -1.0f, 1e-4) << "straight down turns nothing";
    rotator->pointerDown(1, {500, 500});
    rotator->drag(1, {900, 500});
    rotator->pointerUp(1);
    EXPECT_NEAR(yaw(model), -1.0f, 1e-4) << "a second finger is ignored";
    // The pointer is now left of the press at 100, so the turn is +0.5 and the yaw goes from -1 to
    // -0.5.
    rotator->drag(0, {50, 100});
    EXPECT_NEAR(yaw(model), -0.5f, 1e-4) << "its release did not end the first drag";
    rotator->pointerUp(0);
    rotator->drag(0, {400, 100});
    EXPECT_NEAR(yaw(model), -0.5f, 1e-4);
}

// The mouse pressed on the turntable's area and dragged through the router, as the window sends it.
TEST_F(IdleMotionTest, AMouseDragOnTheAreaTurnsTheModel) {
    engine::GameObject& model = engine.createObject("Model");
    engine::GameObject& canvas = engine.createObject("Canvas");
    canvas.addComponent<engine::Canvas>();
    engine::GameObject& area = engine.createHeld("Area", &canvas);
    auto* rect = area.addComponent<engine::RectTransform>();
    // Anchors at opposite corners with no extra size stretch the area over the whole canvas, so
    // the press at (600, 300) lands on it.
    rect->anchorMin = {0, 0};
    rect->anchorMax = {1, 1};
    rect->sizeDelta = {0, 0};
    area.addComponent<engine::PointerEvents>();
    auto* rotator = area.addComponent<RotateObject>();
    rotator->whatToRotate = &model;
    rotator->smoothing = 0.5f;
    engine.release(area);
    engine.stepFrames(1);
    engine::InputRouter& router = engine.service<engine::InputRouter>();
    router.mouseButton(engine::MouseButton::Left, true, {600, 300});
    EXPECT_FALSE(engine.service<engine::TouchInput>().GetButton("Fire1")) << "the area takes the press";
    // Each position is right of the press at 600, so each event turns the model by -2 degrees, for
    // -6 in total.
    for (const float x : {620.0f, 660.0f, 700.0f}) router.mouseMotion({20, 0}, {x, 300});
    router.mouseButton(engine::MouseButton::Left, false, {700, 300});
    EXPECT_NEAR(yaw(model), -6.0f, 1e-3) << "three drag events of 2 degrees";
}

TEST_F(IdleMotionTest, HeldFramesTurnTheCharacterByThisAndTheLastFrameMotion) {
    engine::GameObject& character = engine.createObject("Character");
    character.addComponent<RotateCharacter>();
    engine::TouchInput& input = engine.service<engine::TouchInput>();
    engine.stepFrames(1);
    // The button is set on one frame only and stays held after the hook is replaced, which is why
    // the later frames still turn the character.
    engine.hooks().pollInput = [&] { input.setButton("Fire1", true); };
    engine.stepFrames(1);
    EXPECT_FLOAT_EQ(yaw(character), 0.0f) << "the press itself turns nothing";
    engine.hooks().pollInput = [&] { input.addAxis("Mouse X", 0.2f); };
    // A frame turns by -5 degrees per unit of this frame's motion plus the last one's. The first
    // adds 0.2 and 0 for -1; the second adds 0.2 and 0.2 for -2, which brings the yaw to -3.
    for (const float expected : {-1.0f, -3.0f}) {
        engine.stepFrames(1);
        EXPECT_NEAR(yaw(character), expected, 1e-3);
    }
    // A NaN that reached the rotation would stay in it for good. The whole turn of this frame is
    // dropped, including the 0.2 carried over from the frame before.
    engine.hooks().pollInput = [&] { input.addAxis("Mouse X", std::nanf("")); };
    engine.stepFrames(1);
    EXPECT_NEAR(yaw(character), -3.0f, 1e-3) << "a broken reading turns nothing";
    engine.hooks().pollInput = nullptr;
}

TEST_F(IdleMotionTest, ASpinStepsEveryFrameWhateverItsLength) {
    engine::GameObject& spinner = engine.createObject("Spinner");
    spinner.addComponent<SimpleRotation>();
    // Thirty frames give 90 degrees at either frame length, so the step is 3 degrees per frame and
    // the spin is twice as fast at 60 frames a second as at 30.
    engine.stepFrames(30, 1.0f / 30.0f);
    EXPECT_NEAR(yaw(spinner), 90.0f, 1e-2);
    engine.stepFrames(30, 1.0f / 60.0f);
    EXPECT_NEAR(yaw(spinner), 180.0f, 1e-2);
}

}  // namespace
