/*
 * Drives rigid bodies through fixed steps above a ground box and checks how they fall, rest,
 * strike, take impulses and switch between simulated and kinematic. A body works with a collider
 * on its object: while it is simulated the physics moves the transform, and while it is kinematic
 * the transform written by code stands. The tests act on the component, run fixedSteps so that the
 * physics can answer, and then read the transform or the velocity. The last tests cover the
 * registrations behind the components, whose ids end when a component is disabled.
 */
#include "platform/physics/PhysicsFixture.h"
#include "platform/physics/Rigidbody.h"
#include "platform/physics/SphereCollider.h"

namespace {

using engine::GameObject;
using engine::Rigidbody;

class RigidbodyTest : public PhysicsFixture {
protected:
    // The ground's centre is at -0.5 and it is 1 m thick, so its top lies at y 0 and a box of 1 m
    // rests with its centre at 0.5.
    void SetUp() override { box("Ground", {0.0f, -0.5f, 0.0f}, {20.0f, 1.0f, 20.0f}); }

    float height(GameObject& object) { return object.transform().position().y; }
};

TEST_F(RigidbodyTest, FallsOntoABoxAndRestsThere) {
    GameObject& crate = box("Crate", {0.0f, 3.0f, 0.0f});
    crate.addComponent<Rigidbody>();
    GameObject& balloon = box("Balloon", {3.0f, 3.0f, 0.0f});
    balloon.addComponent<Rigidbody>()->useGravity = false;
    // Ten steps of 0.02 s catch the crate while it still falls; the 140 after them bring the total
    // to 3 s, long enough to land and come to rest.
    fixedSteps(10);
    EXPECT_LT(height(crate), 3.0f);
    EXPECT_LT(crate.getComponent<Rigidbody>()->velocity().y, -1.0f);
    fixedSteps(140);
    EXPECT_NEAR(height(crate), 0.5f, 0.03f);
    EXPECT_NEAR(glm::length(crate.getComponent<Rigidbody>()->velocity()), 0.0f, 0.05f);
    EXPECT_NEAR(height(balloon), 3.0f, 1e-4f);
}

TEST_F(RigidbodyTest, ChildShapesRideAlongWithoutPushingTheirBody) {
    GameObject& crate = box("Crate", {0.0f, 3.0f, 0.0f});
    crate.addComponent<Rigidbody>();
    // The core fills y -0.1 to 0.5 inside the crate, so the two shapes overlap from the start. If
    // they collided with each other, the crate would be pushed off its resting height or sideways.
    // Carried along, the core ends at 0.5 + 0.2 = 0.7.
    GameObject& core = box("Core", {0.0f, 0.2f, 0.0f}, glm::vec3(0.6f), false, &crate);
    fixedSteps(150);
    EXPECT_NEAR(height(crate), 0.5f, 0.03f);
    EXPECT_NEAR(crate.transform().position().x, 0.0f, 1e-3f);
    EXPECT_NEAR(core.transform().position().y, 0.7f, 0.03f);
    EXPECT_EQ(log(crate).contacts, std::vector<std::string>{"Ground"});
}

// A shape moved by code hands its speed to the body it strikes, as Bullet reads it from its last two poses.
TEST_F(RigidbodyTest, MovedShapeStrikesARestingBodyWithItsOwnSpeed) {
    GameObject& crate = box("Crate", {0.0f, 0.5f, 0.0f});
    crate.addComponent<Rigidbody>();
    // The paddle's right face is at -0.8 and the crate's left face at -0.5. At 3 * 0.02 = 0.06 m a
    // step the gap of 0.3 closes in about five of the ten steps, so the strike falls within the
    // loop.
    GameObject& paddle = box("Paddle", {-1.0f, 0.5f, 0.0f}, {0.4f, 1.0f, 1.0f});
    fixedSteps(50);
    ASSERT_NEAR(crate.transform().position().x, 0.0f, 1e-3f);
    const float speed = 3.0f;
    for (int i = 0; i < 10; ++i) {
        paddle.transform().localPosition.x += speed * engine::Time::kFixedDeltaTime;
        // One step follows each move, so the last two poses always differ by one step's way.
        // Moving the paddle the whole distance at once would give a far higher speed.
        fixedSteps(1);
    }
    const float struck = crate.getComponent<Rigidbody>()->velocity().x;
    EXPECT_GT(struck, 0.8f * speed);
    EXPECT_LT(struck, 1.5f * speed);
}

TEST_F(RigidbodyTest, KinematicBodyReleasedMidSwingKeepsItsSpeed) {
    GameObject& limb = box("Limb", {0.0f, 4.0f, 0.0f}, {0.2f, 0.6f, 0.2f});
    auto* body = limb.addComponent<Rigidbody>();
    body->setKinematic(true);
    fixedSteps(5);
    const float speed = 2.0f;
    for (int i = 0; i < 5; ++i) {
        limb.transform().localPosition.x += speed * engine::Time::kFixedDeltaTime;
        fixedSteps(1);
    }
    // The limb was carried 0.04 m in each step of 0.02 s, which makes 2 m/s. Gravity acts on y
    // only, so the speed in x can be compared after the first free step.
    body->setKinematic(false);
    fixedSteps(1);
    EXPECT_NEAR(body->velocity().x, speed, 0.05f * speed);
}

TEST_F(RigidbodyTest, ImpulseSetsVelocityByMass) {
    GameObject& puck = box("Puck", {0.0f, 5.0f, 0.0f});
    auto* body = puck.addComponent<Rigidbody>();
    body->useGravity = false;
    body->mass = 2.0f;
    // The impulse is given before any step has run and must still count: 4 / 2 kg = 2 m/s, which
    // over 50 steps, one second, carries the puck 2 m.
    body->AddForce({4.0f, 0.0f, 0.0f}, Rigidbody::ForceMode::Impulse);
    fixedSteps(50);
    EXPECT_NEAR(body->velocity().x, 2.0f, 1e-3f);
    EXPECT_NEAR(puck.transform().position().x, 2.0f, 0.05f);
    // A continuous force acts over one step: 0.02 s * 100 N / 2 kg.
    body->AddForce({0.0f, 0.0f, 100.0f});
    fixedSteps(1);
    EXPECT_NEAR(body->velocity().z, 1.0f, 1e-3f);
}

TEST_F(RigidbodyTest, KinematicLimbHoldsUntilReleasedThenFallsAndTakesImpulse) {
    GameObject& limb = box("Limb", {0.0f, 4.0f, 0.0f}, {0.2f, 0.6f, 0.2f});
    auto* body = limb.addComponent<Rigidbody>();
    body->setKinematic(true);
    fixedSteps(25);
    EXPECT_NEAR(height(limb), 4.0f, 1e-5f);
    limb.transform().localPosition = {1.0f, 5.0f, 0.0f};
    fixedSteps(5);
    // The comparison is exact because a kinematic body must leave the written transform untouched.
    // The ray below checks that the collider has followed it there.
    EXPECT_EQ(limb.transform().position(), glm::vec3(1.0f, 5.0f, 0.0f));
    EXPECT_EQ(hitName(ray({1.0f, 10.0f, 0.0f}, {0.0f, -1.0f, 0.0f})), "Limb");

    body->setKinematic(false);
    body->AddForce({3.0f, 0.0f, 0.0f}, Rigidbody::ForceMode::Impulse);
    fixedSteps(25);
    EXPECT_LT(height(limb), 4.0f);
    EXPECT_GT(limb.transform().position().x, 1.5f);

    // Going back to kinematic must stop the limb in flight: it holds the place it had reached and
    // its velocity reads zero, with nothing left of the fall or the impulse.
    body->setKinematic(true);
    const glm::vec3 held = limb.transform().position();
    fixedSteps(10);
    EXPECT_EQ(limb.transform().position(), held);
    EXPECT_EQ(body->velocity(), glm::vec3(0.0f));
}

TEST_F(RigidbodyTest, BodyTakesItsColliderInEveryEnableOrder) {
    struct Case {
        const char* name;
        void (*build)(GameObject& object, engine::Engine& engine);
    };
    // Body and collider can become active in either order, before or after frames have run. Each
    // row ends with both of them active on one object.
    const Case cases[] = {
        {"collider first",
         [](GameObject& o, engine::Engine&) {
             o.addComponent<engine::BoxCollider>();
             o.addComponent<Rigidbody>();
         }},
        {"body first",
         [](GameObject& o, engine::Engine&) {
             o.addComponent<Rigidbody>();
             o.addComponent<engine::BoxCollider>();
         }},
        {"body added at run time",
         [](GameObject& o, engine::Engine& e) {
             o.addComponent<engine::BoxCollider>();
             e.stepFrames(10, engine::Time::kFixedDeltaTime);
             o.addComponent<Rigidbody>();
         }},
        {"body enabled later",
         [](GameObject& o, engine::Engine& e) {
             o.addComponent<Rigidbody>()->setEnabled(false);
             o.addComponent<engine::BoxCollider>();
             e.stepFrames(10, engine::Time::kFixedDeltaTime);
             o.getComponent<Rigidbody>()->setEnabled(true);
         }},
        {"object activated later",
         [](GameObject& o, engine::Engine& e) {
             o.setActive(false);
             o.addComponent<Rigidbody>();
             o.addComponent<engine::BoxCollider>();
             e.stepFrames(10, engine::Time::kFixedDeltaTime);
             o.setActive(true);
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        GameObject& object = engine.createObject("Body");
        object.transform().localPosition = {0.0f, 5.0f, 0.0f};
        c.build(object, engine);
        // Some rows have already run ten frames here, but without an active body, so the object
        // must not have begun to fall.
        EXPECT_NEAR(height(object), 5.0f, 1e-5f);
        fixedSteps(25);
        EXPECT_LT(height(object), 4.0f);
        engine.destroy(object);
    }
}

TEST_F(RigidbodyTest, DisabledBodyLeavesItsColliderInPlace) {
    GameObject& crate = box("Crate", {0.0f, 5.0f, 0.0f});
    auto* body = crate.addComponent<Rigidbody>();
    fixedSteps(10);
    body->setEnabled(false);
    const glm::vec3 stopped = crate.transform().position();
    fixedSteps(10);
    EXPECT_EQ(crate.transform().position(), stopped);
    // The ray from above still meets the crate, so disabling the body takes away only the motion
    // and not the collider.
    EXPECT_EQ(hitName(ray({0.0f, 10.0f, 0.0f}, {0.0f, -1.0f, 0.0f})), "Crate");
}

// Ids are never reused, so a component's old id must stay harmless after its registration ended.
TEST_F(RigidbodyTest, BodyMovesOnToTheNextColliderAndEndedIdsNameNothing) {
    GameObject& crate = engine.createObject("Crate");
    crate.transform().localPosition = {0.0f, 5.0f, 0.0f};
    auto* first = crate.addComponent<engine::BoxCollider>();
    crate.addComponent<engine::SphereCollider>();
    auto* body = crate.addComponent<Rigidbody>();
    const engine::ShapeId firstShape = first->physicsId();
    const engine::BodyId firstBody = body->physicsId();
    ASSERT_TRUE(firstShape);
    ASSERT_TRUE(firstBody);
    first->setEnabled(false);
    EXPECT_FALSE(first->physicsId());
    auto& world = engine.service<engine::PhysicsWorld>();
    // This id ended when the collider was disabled, so the call must change nothing. The fall that
    // follows shows that the body now uses the sphere.
    world.remove(firstShape);
    fixedSteps(25);
    EXPECT_LT(height(crate), 4.0f) << "the sphere carries the body";

    body->setEnabled(false);
    body->setEnabled(true);
    ASSERT_TRUE(body->physicsId());
    EXPECT_NE(body->physicsId(), firstBody);
    body->setVelocity({3.0f, 0.0f, 0.0f});
    // These calls use the ended id on purpose. If it still led to the body, the velocity would
    // become 50 upwards or the new registration would be removed. No step runs before the checks,
    // so gravity cannot disturb the exact values.
    world.setVelocity(firstBody, {0.0f, 50.0f, 0.0f});
    world.remove(firstBody);
    EXPECT_EQ(world.velocity(firstBody), glm::vec3(0.0f));
    EXPECT_EQ(body->velocity(), glm::vec3(3.0f, 0.0f, 0.0f)) << "the new registration alone moves it";
}

}  // namespace
