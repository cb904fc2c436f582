/*
 * Drives a CharacterController through Move on box geometry and compares where its feet end up
 * with positions worked out from the boxes. Each test gets a ground slab whose top lies at y = 0,
 * places a walker with its origin at its feet, then adds the obstacle it needs. Moves carry a
 * small downward part so that the walker stays pressed to the ground and isGrounded can hold.
 * Tolerances of 0.02 to 0.03 leave room for a small gap between the walker and what it touches.
 */
#include "platform/physics/CharacterController.h"
#include "platform/physics/PhysicsFixture.h"

namespace {

using engine::CharacterController;
using engine::GameObject;

class CharacterControllerTest : public PhysicsFixture {
protected:
    void SetUp() override { box("Ground", {0.0f, -0.5f, 0.0f}, {40.0f, 1.0f, 40.0f}); }

    CharacterController& character(const glm::vec3& feet) {
        GameObject& object = engine.createObject("Walker");
        object.transform().localPosition = feet;
        return *object.addComponent<CharacterController>();
    }

    glm::vec3 feet(const CharacterController& controller) { return controller.transform().position(); }
};

TEST_F(CharacterControllerTest, WalksOnTheGroundAndFallsOffTheEdge) {
    CharacterController& walker = character({0.0f, 0.0f, 0.0f});
    EXPECT_TRUE(walker.Move({0.0f, -0.1f, 0.0f}));
    EXPECT_NEAR(feet(walker).y, 0.0f, 0.02f);
    // Ten moves of 0.5 add up to x = 5, so the downward part must cost no sideways distance.
    for (int i = 0; i < 10; ++i) EXPECT_TRUE(walker.Move({0.5f, -0.1f, 0.0f}));
    EXPECT_TRUE(walker.isGrounded());
    EXPECT_NEAR(feet(walker).x, 5.0f, 1e-3f);
    EXPECT_NEAR(feet(walker).y, 0.0f, 0.02f);

    // The slab is 40 wide about the origin and ends at x = 20, so at x = 30 nothing is below and
    // the full 0.1 drop is applied.
    walker.transform().localPosition = {30.0f, 0.0f, 0.0f};
    EXPECT_FALSE(walker.Move({0.0f, -0.1f, 0.0f}));
    EXPECT_FALSE(walker.isGrounded());
    EXPECT_NEAR(feet(walker).y, -0.1f, 1e-4f);
}

TEST_F(CharacterControllerTest, SlidesAlongAWall) {
    box("Wall", {2.0f, 1.0f, 0.0f}, {1.0f, 2.0f, 20.0f});
    CharacterController& walker = character({0.0f, 0.0f, 0.0f});
    walker.Move({3.0f, -0.05f, 3.0f});
    // Stopped by the wall's face at x = 1.5 less the radius, still carried along it.
    EXPECT_NEAR(feet(walker).x, 1.1f, 0.03f);
    EXPECT_GT(feet(walker).z, 1.0f);
    EXPECT_TRUE(walker.isGrounded());
}

TEST_F(CharacterControllerTest, ClimbsStepsNoHigherThanItsStepOffset) {
    struct Case {
        float stepHeight;
        bool climbs;
    };
    for (const Case c : {Case{0.2f, true}, Case{0.5f, false}}) {
        SCOPED_TRACE(c.stepHeight);
        // Centred at half its height, the step stands on the ground with its near face at x = 1.
        // Ten moves of 0.2 reach x = 2 on top of the low step; the high one stops the walker at 1
        // less the radius of 0.4, which is 0.6.
        GameObject& step = box("Step", {2.0f, c.stepHeight * 0.5f, 0.0f}, {2.0f, c.stepHeight, 4.0f});
        CharacterController& walker = character({0.0f, 0.0f, 0.0f});
        for (int i = 0; i < 10; ++i) walker.Move({0.2f, -0.05f, 0.0f});
        if (c.climbs) {
            EXPECT_NEAR(feet(walker).x, 2.0f, 1e-3f);
            EXPECT_NEAR(feet(walker).y, c.stepHeight, 0.02f);
        } else {
            EXPECT_NEAR(feet(walker).x, 0.6f, 0.03f);
            EXPECT_NEAR(feet(walker).y, 0.0f, 0.02f);
        }
        EXPECT_TRUE(walker.isGrounded());
        // Both go before the next case, which builds its step and walker in the same places.
        engine.destroy(step);
        engine.destroy(walker.gameObject());
    }
}

TEST_F(CharacterControllerTest, PassesThroughTriggersAndItsOwnLimbs) {
    box("Zone", {2.0f, 1.0f, 0.0f}, glm::vec3(2.0f), true);
    CharacterController& walker = character({0.0f, 0.0f, 0.0f});
    // As a child of the walker the arm spans x 0 to 0.6 from its origin, so it lies in the path
    // from the first move on.
    box("Arm", {0.3f, 1.2f, 0.0f}, {0.6f, 0.2f, 0.2f}, false, &walker.gameObject());
    walker.Move({4.0f, -0.05f, 0.0f});
    EXPECT_NEAR(feet(walker).x, 4.0f, 1e-3f);
}

TEST_F(CharacterControllerTest, IsBlockedByKinematicColliders) {
    GameObject& door = box("Door", {5.0f, 1.0f, 0.0f}, {1.0f, 2.0f, 4.0f});
    // Moved after creation, the door has its near face at 2.5, which stops the walker at 2.1. At
    // its first place, with the face at 4.5, it would let the walker go the full 4 units.
    door.transform().localPosition.x = 3.0f;
    CharacterController& walker = character({0.0f, 0.0f, 0.0f});
    walker.Move({4.0f, -0.05f, 0.0f});
    EXPECT_NEAR(feet(walker).x, 2.1f, 0.03f);
}

}  // namespace
