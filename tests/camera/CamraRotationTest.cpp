/*
 * Checks a turntable camera that takes over the view, circles a shown object and gives the player
 * back afterwards. RotateCam places the camera relative to the object, switches the lens on and
 * hides the player; engine steps then move it along its orbit. Disabling or destroying the
 * turntable brings the player back.
 */
#include <gtest/gtest.h>

#include <glm/gtc/quaternion.hpp>

#include "camera/CamraRotation.h"
#include "platform/core/ClassWideState.h"
#include "platform/core/Engine.h"
#include "platform/render/Camera.h"

namespace {

using engine::GameObject;

// A spare camera, switched off, beside a player's rig and a gun standing at (2, 1, 3) turned to face +X.
class CamraRotationTest : public ::testing::Test {
protected:
    void SetUp() override {
        engine::ClassWideState::resetAll();
        player.setTag("Player");
        GameObject& spare = engine.createObject("ShowroomCamera");
        lens = spare.addComponent<engine::Camera>();
        // Starts switched off, so the later check that it is enabled proves that RotateCam did it.
        lens->setEnabled(false);
        turntable = spare.addComponent<CamraRotation>();
        shown.transform().localPosition = {2, 1, 3};
        shown.transform().setLocalEulerAngles({0, 90, 0});
        engine.step(1.0f / 60.0f);
    }

    // The camera's place about the shown object.
    glm::vec3 offset() const { return turntable->transform().position() - shown.transform().position(); }
    // The cosine of the angle between the view direction and the line to the object, so 1 means
    // the camera looks straight at it.
    float facing() const { return glm::dot(turntable->transform().forward(), glm::normalize(-offset())); }

    engine::Engine engine;
    // Both objects are made by the engine, which therefore has to be declared above them.
    GameObject& player = engine.createObject("Player");
    GameObject& shown = engine.createObject("Gun");
    engine::Camera* lens = nullptr;
    CamraRotation* turntable = nullptr;
};

TEST_F(CamraRotationTest, PlacesTheCameraBehindTheObjectAtItsHeadingWhereverTheCameraWas) {
    for (const glm::vec3 from : {glm::vec3(0, 0, 0), glm::vec3(-40, 30, 7)}) {
        turntable->transform().localPosition = from;
        turntable->RotateCam(&shown);
        // Facing +X, the object has its back towards -X: 10 behind and 5 up gives (-10, 5, 0).
        EXPECT_LT(glm::distance(offset(), glm::vec3(-10, 5, 0)), 1e-4f) << "from " << from.x;
        EXPECT_NEAR(facing(), 1.0f, 1e-5f);
    }
    EXPECT_TRUE(lens->enabled());
    EXPECT_FALSE(player.activeSelf());
    EXPECT_TRUE(turntable->CanRotate());
}

TEST_F(CamraRotationTest, CirclesTheObjectAtTwentyDegreesASecondTimesItsSpeed) {
    // At 20 degrees a second, 4.5 s is a quarter turn, from (-10, 5, 0) to (0, 5, 10), and a
    // negative speed goes the other way. 18 s is the full 360 degrees and ends where it began.
    const struct {
        float speedMod, seconds;
        glm::vec3 offset;
    } cases[] = {
        {1, 4.5f, {0, 5, 10}}, {-1, 4.5f, {0, 5, -10}}, {0, 4.5f, {-10, 5, 0}}, {1, 18, {-10, 5, 0}}};
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "speed " << c.speedMod << " for " << c.seconds << " s");
        turntable->speedMod = c.speedMod;
        // Puts the camera back at its starting place, so the cases do not add up.
        turntable->RotateCam(&shown);
        engine.stepSeconds(c.seconds, 1.0f / 50.0f);
        // One frame of 1/50 s turns 0.4 degrees, about 0.07 units at radius 10, so a single frame
        // too many or too few would fail.
        EXPECT_LT(glm::distance(offset(), c.offset), 0.05f);
        EXPECT_NEAR(facing(), 1.0f, 1e-4f) << "the orbit turns the camera with it";
    }
}

TEST_F(CamraRotationTest, NoObjectChangesNothingAndThePlayersViewReturnsWhenItStops) {
    turntable->transform().localPosition = {7, 7, 7};
    turntable->RotateCam(nullptr);
    EXPECT_FALSE(turntable->CanRotate());
    EXPECT_TRUE(player.activeSelf());
    EXPECT_EQ(turntable->transform().position(), glm::vec3(7, 7, 7));

    turntable->RotateCam(&shown);
    // Confirms that the player really was hidden, without which its return would prove nothing.
    ASSERT_FALSE(player.activeSelf());
    turntable->setEnabled(false);
    EXPECT_TRUE(player.activeSelf());

    turntable->setEnabled(true);
    turntable->RotateCam(&shown);
    ASSERT_FALSE(player.activeSelf());
    // No step follows, so the player must be back as part of the destruction itself.
    engine.destroy(turntable->gameObject());
    EXPECT_TRUE(player.activeSelf()) << "nor is it lost with the turntable";
}

TEST(CamraRotationWithoutPlayerTest, ASceneWithNoPlayerStillGetsItsTurntable) {
    engine::ClassWideState::resetAll();
    engine::Engine engine;
    GameObject& spare = engine.createObject("ShowroomCamera");
    // This object has no Camera component either, and the turntable still has to place it.
    CamraRotation& turntable = *spare.addComponent<CamraRotation>();
    GameObject& shown = engine.createObject("Gun");
    engine.step(1.0f / 60.0f);
    turntable.RotateCam(&shown);
    EXPECT_TRUE(turntable.CanRotate());
    // The gun stands unrotated at the origin, so behind it is -Z.
    EXPECT_NEAR(glm::length(spare.transform().position() - glm::vec3(0, 5, -10)), 0.0f, 1e-4f);
}

}  // namespace
