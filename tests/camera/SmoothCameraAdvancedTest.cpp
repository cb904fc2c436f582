/*
 * Drives the orbit camera rig with targets, key and wheel input or direct updates, then compares
 * the camera's transform and the rig's limited values with numbers worked out by hand. The fixture
 * holds one engine with a rig and a target, and the tests reach the rig through a pointer or
 * through static functions that act on the registered instance. Some tests step the whole engine,
 * while others call UpdateCamera to choose the frame length. The last test builds its own engine,
 * because it needs a scene that starts without a rig.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <glm/gtx/norm.hpp>

#include "camera/SmoothCameraAdvanced.h"
#include "platform/core/ClassWideState.h"
#include "platform/core/Engine.h"
#include "platform/input/TouchInput.h"
#include "platform/packages/ModelMarker.h"
#include "platform/render/Camera.h"
#include "platform/render/MeshRenderer.h"

namespace {

using engine::GameObject;

bool finite(const glm::vec3& v) { return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z); }
bool finite(const glm::quat& q) { return finite(glm::vec3(q.x, q.y, q.z)) && std::isfinite(q.w); }

// An orbit rig on its own camera object, following a target at the origin.
class SmoothCameraAdvancedTest : public ::testing::Test {
protected:
    // Class-wide state outlives a single test, so it is reset first; otherwise the static calls
    // could still find an earlier rig. The target is only created here, and each test assigns it.
    void SetUp() override {
        engine::ClassWideState::resetAll();
        GameObject& lens = engine.createObject("RigCamera");
        lens.addComponent<engine::Camera>();
        rig = lens.addComponent<SmoothCameraAdvanced>();
        followed = &engine.createObject("Target");
    }

    // With both types at Instant one update lands on the final pose, so a test need not wait out
    // the damping.
    void instant() {
        rig->translationType = static_cast<int>(MovementType::Instant);
        rig->rotationType = static_cast<int>(MovementType::Instant);
    }

    glm::vec3 lensAt() const { return rig->transform().position(); }
    // Where the lens looks, the given distance along its view.
    glm::vec3 lookingAt(float along) const { return lensAt() + rig->transform().forward() * along; }

    engine::Engine engine;
    SmoothCameraAdvanced* rig = nullptr;
    GameObject* followed = nullptr;
};

TEST_F(SmoothCameraAdvancedTest, AtItsDefaultsItSitsBehindAndAboveTheTargetLookingAtIt) {
    instant();
    SmoothCameraAdvanced::setTarget(followed);
    engine.step(1.0f / 60.0f);
    EXPECT_LT(glm::distance(lensAt(), glm::vec3(0, 1, -3)), 1e-5f);
    // The target is at the origin, so the length of the lens position is also the distance to it:
    // sqrt(1 + 9), about 3.16. Going that far along the view must end on the target.
    const float toTarget = glm::length(lensAt());
    EXPECT_LT(glm::distance(lookingAt(toTarget), glm::vec3(0)), 1e-4f);
}

TEST_F(SmoothCameraAdvancedTest, TheRightArrowPansCameraAndLookPointSidewaysUpToTheLimit) {
    instant();
    SmoothCameraAdvanced::setTarget(followed);
    engine.service<engine::TouchInput>().setKey("Right", true);
    // 75 frames of 1/60 s hold the key for 1.25 s, enough to reach the limit of 1. The exact
    // comparison below relies on the value being clamped there.
    for (int frame = 0; frame < 75; ++frame) {
        engine.service<engine::TouchInput>().setKey("Right", true);
        engine.step(1.0f / 60.0f);
    }
    EXPECT_EQ(SmoothCameraAdvanced::PanX().Current(), 1.0f);
    EXPECT_LT(glm::distance(lensAt(), glm::vec3(1, 1, -3)), 1e-4f);
    // The look point must shift by the same pan as the lens; a view still aimed at the target
    // itself would miss (1, 0, 0).
    EXPECT_LT(glm::distance(lookingAt(glm::distance(lensAt(), glm::vec3(1, 0, 0))), glm::vec3(1, 0, 0)),
              1e-3f);
    EXPECT_EQ(SmoothCameraAdvanced::RuntimeOffset(), glm::vec3(1, 0, 0));
}

TEST_F(SmoothCameraAdvancedTest, EachValueAScrollStepChangesStopsAtItsOwnLimits) {
    SmoothCameraAdvanced::setTarget(followed);
    SmoothCameraAdvanced::setPanY(LimitedFloat(1.9f, 0, 2));
    // One forward notch in a long frame: distance wants -3.2, height -1.6 and the lift -0.8.
    engine.service<engine::TouchInput>().addAxis("Mouse ScrollWheel", 0.1f);
    rig->UpdateCamera(0.16f);
    // 3 - 3.2 and 1 - 1.6 both fall below the lower limit of 1, while the lift goes to 1.9 - 0.8 =
    // 1.1 and must not be held back by the other two.
    EXPECT_EQ(rig->distance.Current(), 1.0f);
    EXPECT_EQ(rig->height.Current(), 1.0f);
    EXPECT_NEAR(rig->panY.Current(), 1.1f, 1e-5f);
    engine.service<engine::TouchInput>().beginFrame();
    // Ten times the notch the other way asks for +32, +16 and +8, past the upper limits of 10, 5
    // and 2.
    engine.service<engine::TouchInput>().addAxis("Mouse ScrollWheel", -1.0f);
    rig->UpdateCamera(0.16f);
    EXPECT_EQ(rig->distance.Current(), 10.0f);
    EXPECT_EQ(rig->height.Current(), 5.0f);
    EXPECT_EQ(rig->panY.Current(), 2.0f);
}

TEST_F(SmoothCameraAdvancedTest, OnTheWantedPositionItDoesNotTurnEither) {
    SmoothCameraAdvanced::setTarget(followed);
    rig->transform().localPosition = {0, 1, -3};
    // A yaw of one radian is clearly not the view towards the target, so any turning at the wanted
    // position would show in the exact comparison.
    const glm::quat turned = glm::angleAxis(1.0f, glm::vec3(0, 1, 0));
    rig->transform().localRotation = turned;
    rig->UpdateCamera(1.0f / 60.0f);
    EXPECT_EQ(rig->transform().rotation(), turned);
}

TEST_F(SmoothCameraAdvancedTest, EachMovementTypeTakesItsOwnPathAndAFullShareLandsExactly) {
    struct Case {
        const char* name;
        MovementType type;
        float seconds;
    };
    const Case cases[] = {{"instant", MovementType::Instant, 0.02f},
                          {"linear", MovementType::LinearInterpolation, 0.02f},
                          {"arc", MovementType::SphericalLinearInterpolation, 0.02f},
                          {"linear, full share", MovementType::LinearInterpolation, 0.2f},
                          {"arc, full share", MovementType::SphericalLinearInterpolation, 0.5f}};
    // The target stands far off, so the way from the lens to its wanted place turns about the origin.
    followed->transform().localPosition = {10, 0, 10};
    SmoothCameraAdvanced::setTarget(followed);
    // The wanted place is the target plus the default offset: (10, 0, 10) + (0, 1, -3). The start
    // mirrors it in x, so both are sqrt(150), about 12.2, from the origin and about 109 degrees
    // apart.
    const glm::vec3 start{-10, 1, 7}, wanted{10, 1, 7};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        rig->transform().localPosition = start;
        rig->translationType = static_cast<int>(c.type);
        rig->UpdateCamera(c.seconds);
        const float t = std::min(c.seconds * rig->damping, 1.0f);
        const glm::vec3 at = lensAt();
        if (c.type == MovementType::Instant || t == 1.0f) {
            EXPECT_EQ(at, wanted);
        } else if (c.type == MovementType::LinearInterpolation) {
            EXPECT_LT(glm::distance(at, glm::mix(start, wanted, t)), 1e-4f);
        } else {
            // Length from the origin goes linearly and the direction turns by the share of the angle.
            EXPECT_NEAR(glm::length(at), glm::mix(glm::length(start), glm::length(wanted), t), 1e-4f);
            const float angle = std::acos(glm::dot(glm::normalize(start), glm::normalize(wanted)));
            EXPECT_NEAR(std::acos(glm::dot(glm::normalize(start), glm::normalize(at))), angle * t, 1e-4f);
            // Start and end are equally far from the origin, so the arc keeps that distance while
            // the straight line cuts inside it, down to about 7.1 at its middle.
            EXPECT_GT(glm::distance(at, glm::mix(start, wanted, t)), 0.5f) << "not the straight line";
        }
    }
}

TEST_F(SmoothCameraAdvancedTest, DegenerateArcsAndViewsStayFinite) {
    struct Case {
        const char* name;
        MovementType move;
        glm::vec3 lens, lookAtOffset;
    };
    // The target stands at (0, -1, 4), so the lens wants (0, 0, 1).
    const Case cases[] = {
        {"an arc from the world origin", MovementType::SphericalLinearInterpolation, {0, 0, 0}, {0, 0, 0}},
        {"an arc to the opposite side of the origin",
         MovementType::SphericalLinearInterpolation,
         {0, 0, -1},
         {0, 0, 0}},
        {"the lens on the look point", MovementType::Instant, {0, 0, 5}, {0, 1, -3}},
        {"looking straight down the target's up", MovementType::Instant, {0, 0, 5}, {0, -10, -3}},
    };
    // With this target the third row looks at (0, -1, 4) + (0, 1, -3) = (0, 0, 1), the lens's own
    // wanted place, so the view has no direction. The fourth looks at (0, -11, 1), straight below
    // the lens. In the first two rows a zero vector has no direction, and opposite directions
    // define no single arc.
    followed->transform().localPosition = {0, -1, 4};
    SmoothCameraAdvanced::setTarget(followed);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        rig->transform().localPosition = c.lens;
        rig->transform().localRotation = glm::quat(1, 0, 0, 0);
        rig->translationType = static_cast<int>(c.move);
        rig->lookAtOffset = c.lookAtOffset;
        for (int frame = 0; frame < 3; ++frame) rig->UpdateCamera(0.02f);
        EXPECT_TRUE(finite(lensAt()));
        EXPECT_TRUE(finite(rig->transform().rotation()));
        // The margin lets a lens that has not moved pass, but one that drifts away fails, and so
        // does a NaN, because comparisons with it are false.
        EXPECT_LT(glm::distance(lensAt(), glm::vec3(0, 0, 1)),
                  glm::distance(c.lens, glm::vec3(0, 0, 1)) + 1e-6f)
            << "it still heads for the wanted place";
    }
}

TEST_F(SmoothCameraAdvancedTest, FocusOnFramesAMarkedModelAndCarriesTheCamera) {
    GameObject& model = engine.createObject("Model", followed);
    model.transform().localPosition = {0, 1.5f, 0};
    // A shape one unit high, centred on this child, would reach from 0 to 3 above the target. The
    // look point is expected at 3 and the camera half a unit higher.
    model.transform().localScale = {1, 3, 1};
    model.addComponent<engine::MeshRenderer>();
    followed->addComponent<engine::ModelMarker>();
    SmoothCameraAdvanced::FocusOn(followed);
    EXPECT_NEAR(rig->height.Current(), 3.5f, 1e-4f);
    EXPECT_NEAR(rig->distance.Current(), 4.0f, 1e-4f);
    EXPECT_LT(glm::distance(rig->lookAtOffset, glm::vec3(0, 3, 0)), 1e-4f);
    EXPECT_EQ(rig->gameObject().parent(), followed);
    EXPECT_EQ(SmoothCameraAdvanced::Target(), followed);

    // Three values are disturbed to show which ones the reset restores: the framed look offset and
    // a pan of 0 come back, the height does not.
    rig->lookAtOffset = {};
    rig->panX.setCurrent(0.5f);
    rig->height.setCurrent(2.0f);
    SmoothCameraAdvanced::ResetPosition();
    EXPECT_LT(glm::distance(rig->lookAtOffset, glm::vec3(0, 3, 0)), 1e-4f);
    EXPECT_EQ(rig->panX.Current(), 0.0f);
    EXPECT_EQ(rig->height.Current(), 2.0f) << "height is kept";
}

TEST_F(SmoothCameraAdvancedTest, FocusOnAnUnmarkedTargetOnlyRetargets) {
    rig->height.setCurrent(2.0f);
    SmoothCameraAdvanced::FocusOn(followed);
    SmoothCameraAdvanced::ResetPosition();
    EXPECT_EQ(rig->height.Current(), 2.0f);
    EXPECT_EQ(rig->lookAtOffset, glm::vec3(0));
    EXPECT_EQ(SmoothCameraAdvanced::Target(), followed);
}

TEST_F(SmoothCameraAdvancedTest, TheBumperIgnoresTheCameraAndTheCurrentTargetOnly) {
    GameObject& other = engine.createObject("Other");
    SmoothCameraAdvanced::setTarget(followed);
    ASSERT_NE(SmoothCameraAdvanced::CameraTransform(), nullptr);
    // The reference is kept across the change of target, so the later checks also show that this
    // bumper drops the old target when it takes the new one.
    const engine::CameraBumper& bumper = *SmoothCameraAdvanced::Bumper();
    EXPECT_TRUE(bumper.ignores(rig->gameObject()));
    EXPECT_TRUE(bumper.ignores(*followed));
    SmoothCameraAdvanced::setTarget(&other);
    EXPECT_FALSE(bumper.ignores(*followed));
    EXPECT_TRUE(bumper.ignores(other));
}

// A level's sniper camera must never get a rig because something asked for one.
TEST(SmoothCameraAdvancedInstanceTest, ASceneWithoutARigAnswersNoneAndAddsNone) {
    engine::ClassWideState::resetAll();
    engine::Engine engine;
    GameObject& sniper = engine.createObject("Main Camera");
    sniper.setTag("MainCamera");
    sniper.addComponent<engine::Camera>();
    EXPECT_EQ(SmoothCameraAdvanced::Instance(), nullptr);
    SmoothCameraAdvanced::FocusOn(&sniper);
    EXPECT_EQ(sniper.getComponent<SmoothCameraAdvanced>(), nullptr);

    // Adding the component registers the rig at once, with no frame in between, and destroying its
    // object clears the registration just as directly.
    SmoothCameraAdvanced* rig = engine.createObject("Rig").addComponent<SmoothCameraAdvanced>();
    EXPECT_EQ(SmoothCameraAdvanced::Instance(), rig);
    engine.destroy(rig->gameObject());
    EXPECT_EQ(SmoothCameraAdvanced::Instance(), nullptr) << "a destroyed rig is no longer registered";
}

}  // namespace
