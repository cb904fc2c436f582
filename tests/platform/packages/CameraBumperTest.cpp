/*
 * Checks how a bumper moves a camera in front of whatever stands between it and its target, and
 * lets it back out afterwards. The fixture supplies an engine, a target and a lens, and each test
 * places boxes and asks for one camera position per call. The bumper remembers its ignored objects
 * and how far out the camera is, so the order of calls within a test matters.
 */
#include <gtest/gtest.h>

#include "platform/core/Engine.h"
#include "platform/packages/CameraBumper.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/PhysicsWorld.h"

namespace {

using engine::GameObject;

// A target at the origin with a camera that wants to stand 6 m behind it, along -Z; a wall can stand
// between them, 3 m behind the target.
class CameraBumperTest : public ::testing::Test {
protected:
    GameObject& box(const char* name, const glm::vec3& at, const glm::vec3& size,
                    GameObject* parent = nullptr) {
        GameObject& object = engine.createObject(name, parent);
        object.transform().localPosition = at;
        object.addComponent<engine::BoxCollider>()->size = size;
        return object;
    }

    glm::vec3 update(float fraction = 0.1f) {
        return bumper.UpdatePosition(engine.service<engine::PhysicsWorld>(), target.transform(),
                                     lens.transform(), wanted, fraction);
    }

    // Comes first because the initialisers of the target and the lens create their objects in it.
    engine::Engine engine;
    GameObject& target = engine.createObject("Target");
    GameObject& lens = engine.createObject("Lens");
    engine::CameraBumper bumper;
    const glm::vec3 wanted{0, 0, -6};
};

TEST_F(CameraBumperTest, AWallBetweenTargetAndCameraPullsTheCameraInFrontOfIt) {
    EXPECT_EQ(update(), wanted) << "nothing in the way";
    GameObject& wall = box("Wall", {0, 0, -3}, {10, 10, 0.2f});
    const glm::vec3 held = update();
    // The wall's near face is at z -2.9; the lens keeps its radius clear of it.
    EXPECT_NEAR(held.z, -2.9f + bumper.radius, 0.02f);
    EXPECT_NEAR(held.x, 0.0f, 1e-4f);

    bumper.Ignore(&wall);
    // A fraction of 1 lets the camera go all the way back in one call; the default of 0.1 would
    // leave it on its way and fail the exact comparison.
    EXPECT_EQ(update(1.0f), wanted) << "an ignored wall does not count";
}

TEST_F(CameraBumperTest, TheTargetsOwnCollidersAndTheCamerasNeverBlock) {
    box("Body", {0, 0, -1}, {1, 2, 1}, &target);
    box("Lens Guard", {0, 0, -5.5f}, {1, 1, 1}, &lens);
    EXPECT_NE(update(), wanted) << "the target's body stands in the way until it is ignored";
    bumper.Ignore(&target);
    EXPECT_EQ(update(1.0f), wanted);
    bumper.Unignore(&target);
    EXPECT_FALSE(bumper.ignores(target));
}

TEST_F(CameraBumperTest, OnceTheWayClearsTheCameraEasesBackOut) {
    GameObject& wall = box("Wall", {0, 0, -3}, {10, 10, 0.2f});
    const float held = update().z;
    engine.destroy(wall);
    engine.step(1.0f / 60.0f);
    const float next = update(0.5f).z;
    EXPECT_NEAR(next, held + (wanted.z - held) * 0.5f, 1e-3f) << "half of what is left, not all at once";
    // Each call halves the gap, so 40 of them shrink 3 m to about 3e-12 m.
    for (int frame = 0; frame < 40; ++frame) update(0.5f);
    EXPECT_EQ(update(0.5f), wanted);
}

}  // namespace
