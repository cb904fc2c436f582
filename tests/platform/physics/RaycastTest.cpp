/*
 * Casts rays and sweeps spheres through small scenes of box colliders and checks which collider is
 * reported, how far away, and whether filters, triggers and reach are respected. Scenes are built
 * with the fixture's box, queried with ray or sweep, and compared by hitName, which gives an empty
 * string for a miss. Many tests write a transform and query again without a step between, so the
 * answer has to come from the current transforms and not from those of the last step. Other tests
 * step first, so that the shape is already known at its old place before it moves or is removed.
 */
#include <functional>
#include <utility>
#include <vector>

#include "platform/physics/PhysicsFixture.h"

namespace {

using engine::GameObject;

class RaycastTest : public PhysicsFixture {};

// The boxes are 1 m wide, so each surface lies 0.5 m before its centre: from the origin Near is
// met at 5 - 0.5 = 4.5, and from z 7 Far is met at 9.5 - 7 = 2.5.
TEST_F(RaycastTest, ReportsTheNearestHitWithinReach) {
    box("Near", {0.0f, 0.0f, 5.0f});
    box("Far", {0.0f, 0.0f, 10.0f});
    box("Behind", {0.0f, 0.0f, -5.0f});
    struct Case {
        glm::vec3 origin, direction;
        float maxDistance;
        std::string hit;
        float distance;
    };
    // The first direction has length 2 and still expects 4.5, so distance is in world units and
    // not in multiples of the direction. The last three rows expect no hit: a reach of 4 ends
    // before the face at 4.5, the ray along X passes all boxes, and a direction of zero length
    // points nowhere.
    const Case cases[] = {
        {{0.0f, 0.0f, 0.0f}, {0.0f, 0.0f, 2.0f}, 100.0f, "Near", 4.5f},
        {{0.0f, 0.0f, 7.0f}, {0.0f, 0.0f, 1.0f}, 100.0f, "Far", 2.5f},
        {{0.0f, 0.0f, 0.0f}, {0.0f, 0.0f, -1.0f}, 100.0f, "Behind", 4.5f},
        {{0.0f, 0.0f, 0.0f}, {0.0f, 0.0f, 1.0f}, 4.0f, "", 0.0f},
        {{0.0f, 0.0f, 0.0f}, {1.0f, 0.0f, 0.0f}, 100.0f, "", 0.0f},
        {{0.0f, 0.0f, 0.0f}, {0.0f, 0.0f, 0.0f}, 100.0f, "", 0.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.hit + " from z " + std::to_string(c.origin.z));
        const auto hit = ray(c.origin, c.direction, c.maxDistance);
        ASSERT_EQ(hitName(hit), c.hit);
        // Only the rows that expect a miss leave here, since the assertion above has already
        // compared the names. This also keeps the zero direction away from normalize, which would
        // divide by its length of zero.
        if (!hit) continue;
        EXPECT_NEAR(hit->distance, c.distance, 1e-3f);
        const glm::vec3 unit = glm::normalize(c.direction);
        EXPECT_NEAR(glm::length(hit->point - (c.origin + unit * c.distance)), 0.0f, 1e-3f);
        // The normal has to point back against the ray. The rays meet the faces squarely, so its
        // dot product with the reversed direction is 1.
        EXPECT_NEAR(glm::dot(hit->normal, -unit), 1.0f, 1e-4f);
    }
}

TEST_F(RaycastTest, SkipsTriggersUnlessAsked) {
    // The trigger fills z 2 to 4, in front of the wall's face at 7.5, so a ray that counted
    // triggers would report it first.
    box("Volume", {0.0f, 0.0f, 3.0f}, glm::vec3(2.0f), true);
    box("Wall", {0.0f, 0.0f, 8.0f});
    EXPECT_EQ(hitName(ray({}, {0.0f, 0.0f, 1.0f})), "Wall");
    // The last argument asks for triggers too, and the same ray then ends at the nearer one.
    EXPECT_EQ(hitName(ray({}, {0.0f, 0.0f, 1.0f}, 100.0f, true)), "Volume");
}

// The box test answers for colliders where they are now, and never false where a ray through the box hits.
TEST_F(RaycastTest, ABoxMayHoldOnlyTheWantedSolidCollidersThatReachIt) {
    GameObject& wall = box("Wall", {0.0f, 0.0f, 5.0f});
    box("Volume", {5.0f, 0.0f, 5.0f}, glm::vec3(2.0f), true);
    const auto any = [](const engine::Collider&) { return true; };
    const auto none = [](const engine::Collider&) { return false; };
    struct Case {
        glm::vec3 min, max;
        bool expected;
    };
    // The wall fills z 4.5 to 5.5, so a box ending at z 4 stays short of it. The third box matches
    // the trigger's extent exactly, and although the filter accepts every collider the answer is
    // still false.
    const Case cases[] = {
        {{-0.2f, -0.2f, 0.0f}, {0.2f, 0.2f, 10.0f}, true},  // where a ray along z hits the wall
        {{-0.2f, -0.2f, 0.0f}, {0.2f, 0.2f, 4.0f}, false},  // short of it
        {{4.0f, -1.0f, 4.0f}, {6.0f, 1.0f, 6.0f}, false},   // only the trigger
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.max.z) + " " + std::to_string(c.min.x));
        EXPECT_EQ(engine.service<engine::PhysicsWorld>().mayHold(c.min, c.max, any), c.expected);
    }
    // This is the box that found the wall in the first case, so only the refusing filter can turn
    // the answer to false.
    EXPECT_FALSE(
        engine.service<engine::PhysicsWorld>().mayHold({-0.2f, -0.2f, 0.0f}, {0.2f, 0.2f, 10.0f}, none));
    // The wall now fills z 2.5 to 3.5 and reaches into the box that ended short of it before. No
    // step runs in between, so bounds kept from the old place would give false.
    wall.transform().localPosition = {0.0f, 0.0f, 3.0f};
    EXPECT_TRUE(engine.service<engine::PhysicsWorld>().mayHold({-0.2f, -0.2f, 0.0f}, {0.2f, 0.2f, 4.0f}, any))
        << "moved in this frame";
}

TEST_F(RaycastTest, HitsAScaledChildColliderWhereItsTransformPutsIt) {
    GameObject& rig = engine.createObject("Rig");
    rig.transform().localPosition = {0.0f, 0.0f, 10.0f};
    rig.transform().localScale = glm::vec3(2.0f);
    // The rig's scale doubles both the child's offset and the collider's centre, (1 + 0.25) * 2 =
    // 2.5 in y, and the half extent grows from 0.5 to 1.
    GameObject& head = box("Head", {0.0f, 1.0f, 0.0f}, glm::vec3(1.0f), false, &rig);
    head.getComponent<engine::BoxCollider>()->center = {0.0f, 0.25f, 0.0f};
    // World box: centre (0, 2.5, 10), half extent 1.
    const auto top = ray({0.0f, 3.4f, 0.0f}, {0.0f, 0.0f, 1.0f});
    ASSERT_TRUE(top);
    EXPECT_EQ(top->collider, head.getComponent<engine::BoxCollider>());
    EXPECT_NEAR(top->point.z, 9.0f, 1e-3f);
    // The scaled box spans y 1.5 to 3.5. These two rays pass 0.05 outside its lower and upper
    // faces, while the first ray at 3.4 was just within, so a wrong scale or centre fails at least
    // one of the three.
    EXPECT_FALSE(ray({0.0f, 1.45f, 0.0f}, {0.0f, 0.0f, 1.0f}));
    EXPECT_FALSE(ray({0.0f, 3.55f, 0.0f}, {0.0f, 0.0f, 1.0f}));
}

TEST_F(RaycastTest, SeesAnObjectMovedByCodeEarlierInTheSameFrame) {
    GameObject& target = box("Target", {5.0f, 0.0f, 5.0f});
    EXPECT_FALSE(ray({}, {0.0f, 0.0f, 1.0f}));
    engine.step(engine::Time::kFixedDeltaTime);
    // The step before this line has left the shape at x 5, where the ray misses it. The ray after
    // the move must find it without another step.
    target.transform().localPosition = {0.0f, 0.0f, 5.0f};
    EXPECT_EQ(hitName(ray({}, {0.0f, 0.0f, 1.0f})), "Target");
    engine.step(engine::Time::kFixedDeltaTime);
    target.transform().localPosition = {0.0f, 0.0f, 7.0f};
    const auto moved = ray({}, {0.0f, 0.0f, 1.0f});
    ASSERT_TRUE(moved);
    // The near face is at 7 - 0.5 = 6.5; a shape left at the earlier place would give 4.5.
    EXPECT_NEAR(moved->distance, 6.5f, 1e-3f);
}

TEST_F(RaycastTest, SeesAShapeCarriedThereByItsAncestorsInTheSameFrame) {
    using Move = std::function<void(GameObject & rig, GameObject & hand, GameObject & holder)>;
    // Each move brings the hand from (6, 0, 0) to (0, 0, 6) without touching its own transform.
    // The rig's shift gives -6 + 6 = 0 in x and 6 in z, the turn of -90 degrees about Y swings the
    // arm's +X offset onto +Z, and the holder already stands at z 6 while the hand keeps its local
    // zero offset.
    const std::vector<std::pair<const char*, Move>> cases = {
        {"rig field written",
         [](GameObject& rig, GameObject&, GameObject&) {
             rig.transform().localPosition = {-6.0f, 0.0f, 6.0f};
         }},
        {"rig turned by a setter",
         [](GameObject& rig, GameObject&, GameObject&) {
             rig.transform().setRotation(glm::angleAxis(glm::radians(-90.0f), glm::vec3(0.0f, 1.0f, 0.0f)));
         }},
        {"hand given to a holder, placement not kept",
         [](GameObject&, GameObject& hand, GameObject& holder) { hand.setParent(&holder, false); }},
    };
    for (const auto& [how, move] : cases) {
        SCOPED_TRACE(how);
        GameObject& rig = engine.createObject("Rig");
        GameObject& arm = engine.createObject("Arm", &rig);
        arm.transform().localPosition = {6.0f, 0.0f, 0.0f};
        GameObject& hand = box("Hand", {0.0f, 0.0f, 0.0f}, glm::vec3(1.0f), false, &arm);
        GameObject& holder = engine.createObject("Holder");
        holder.transform().localPosition = {0.0f, 0.0f, 6.0f};
        engine.step(engine::Time::kFixedDeltaTime);
        // The step settles the shape at its old place, and the miss proves that the later hit
        // comes from the move alone.
        ASSERT_FALSE(ray({}, {0.0f, 0.0f, 1.0f}));

        move(rig, hand, holder);
        EXPECT_EQ(hitName(ray({}, {0.0f, 0.0f, 1.0f})), "Hand");
        // Both roots have to go, because in the last case the hand hangs under the holder and not
        // under the rig. A hand left at z 6 would be hit at the start of the next case.
        engine.destroy(rig);
        engine.destroy(holder);
    }
}

// A rig of hips and a forearm, animated limb by limb between the rays of one frame; each ray sees where the
// limb is now, turned and scaled as it is, also when only carried after a turn, and its bounds in the world
// follow it (a ray at its old place misses).
TEST_F(RaycastTest, HitsALimbWhereItWasMovedBetweenRaysOfTheSameFrame) {
    GameObject& hips = box("Hips", {0.0f, 0.0f, 10.0f}, {0.4f, 0.4f, 0.4f});
    GameObject& forearm = box("Forearm", {0.0f, 0.0f, 0.0f}, {0.2f, 0.2f, 1.0f}, false, &hips);
    engine.step(engine::Time::kFixedDeltaTime);
    engine.step(engine::Time::kFixedDeltaTime);
    const glm::vec3 forward(0.0f, 0.0f, 1.0f);
    struct Pose {
        const char* how;
        std::function<void()> move;
        glm::vec3 from;  // a ray along +Z from here meets the forearm at `distance`
        float distance;
        glm::vec3 oldFrom;  // and from here it would have met it before this move
    };
    // The poses build on each other, so their order matters. The forearm is 1 m long, so raised it
    // is met at 10 - 0.5 = 9.5, and nudged at 9.47. Stretched threefold its half length is 1.5,
    // giving 9.97 - 1.5 = 8.47. Turned a quarter, its thin side of half 0.1 faces the ray, giving
    // 9.87, and its length covers x 0.5 to 3.5, so the ray at 3.2 hits only if the turn and the
    // stretch both count.
    const std::vector<Pose> poses = {
        {"forearm raised",
         [&] {
             forearm.transform().localPosition = {0.0f, 1.0f, 0.0f};
         },
         {0.0f, 1.0f, 0.0f},
         9.5f,
         {}},
        {"forearm nudged a few centimetres towards the ray",
         [&] { forearm.transform().localPosition.z = -0.03f; },
         {0.0f, 1.0f, 0.0f},
         9.47f,
         {}},
        {"hips stepped aside, carrying it",
         [&] { hips.transform().localPosition.x = 2.0f; },
         {2.0f, 1.0f, 0.0f},
         9.47f,
         {0.0f, 1.0f, 0.0f}},
        {"forearm stretched",
         [&] {
             forearm.transform().localScale = {1.0f, 1.0f, 3.0f};
         },
         {2.0f, 1.0f, 0.0f},
         8.47f,
         {}},
        {"forearm turned across the ray",
         [&] {
             forearm.transform().localRotation =
                 glm::angleAxis(glm::radians(90.0f), glm::vec3(0.0f, 1.0f, 0.0f));
         },
         {3.2f, 1.0f, 0.0f},
         9.87f,
         {}},
        {"hips stepped back, carrying it turned",
         [&] { hips.transform().localPosition.x = 0.0f; },
         {1.2f, 1.0f, 0.0f},
         9.87f,
         {3.2f, 1.0f, 0.0f}},
    };
    for (const Pose& pose : poses) {
        SCOPED_TRACE(pose.how);
        pose.move();
        const auto hit = ray(pose.from, forward);
        EXPECT_EQ(hitName(hit), "Forearm");
        // Bullet's thin-box margin leaves a few millimetres.
        if (hit) {
            EXPECT_NEAR(hit->distance, pose.distance, 5e-3f);
        }
        // A zero vector marks a pose with no old place to check. It is filled in only where the
        // hips carry the forearm sideways, clear of the earlier ray.
        if (pose.oldFrom != glm::vec3(0.0f)) {
            EXPECT_EQ(hitName(ray(pose.oldFrom, forward)), "");
        }
    }
}

TEST_F(RaycastTest, NeverHitsInactiveDisabledOrDestroyedColliders) {
    struct Case {
        const char* name;
        void (*remove)(engine::Engine&, GameObject& root, GameObject& target);
    };
    const Case cases[] = {
        {"inactive", [](engine::Engine&, GameObject&, GameObject& t) { t.setActive(false); }},
        {"inactive parent", [](engine::Engine&, GameObject& r, GameObject&) { r.setActive(false); }},
        {"collider disabled",
         [](engine::Engine&, GameObject&, GameObject& t) {
             t.getComponent<engine::BoxCollider>()->setEnabled(false);
         }},
        {"destroyed", [](engine::Engine& e, GameObject&, GameObject& t) { e.destroy(t); }},
        {"parent destroyed", [](engine::Engine& e, GameObject& r, GameObject&) { e.destroy(r); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        GameObject& root = engine.createObject("Root");
        // One case destroys the root itself, so the loop keeps a Ref to it and asks that at the
        // end instead of using the plain reference again.
        const engine::Ref<GameObject> rootRef(&root);
        GameObject& target = box("Target", {0.0f, 0.0f, 5.0f}, glm::vec3(1.0f), false, &root);
        engine.step(engine::Time::kFixedDeltaTime);
        // The target must be hit first, or the miss after the removal would prove nothing.
        ASSERT_EQ(hitName(ray({}, {0.0f, 0.0f, 1.0f})), "Target");
        c.remove(engine, root, target);
        engine.step(engine::Time::kFixedDeltaTime);
        EXPECT_FALSE(ray({}, {0.0f, 0.0f, 1.0f}));
        // In the other cases the root is still there, and it is destroyed so that the next case
        // starts with an empty scene.
        if (GameObject* left = rootRef.get()) engine.destroy(*left);
    }
}

TEST_F(RaycastTest, ReactivatedColliderIsHitAgain) {
    GameObject& target = box("Target", {0.0f, 0.0f, 5.0f});
    target.setActive(false);
    // The move happens while the object is inactive, and no step follows. The hit at 3 - 0.5 = 2.5
    // shows that activation takes the present place; the old one would give 4.5.
    target.transform().localPosition = {0.0f, 0.0f, 3.0f};
    target.setActive(true);
    const auto hit = ray({}, {0.0f, 0.0f, 1.0f});
    ASSERT_TRUE(hit);
    EXPECT_NEAR(hit->distance, 2.5f, 1e-3f);
}

TEST_F(RaycastTest, BoundsCoverTheScaledRotatedShape) {
    GameObject& object = box("Plank", {1.0f, 2.0f, 3.0f}, {4.0f, 1.0f, 1.0f});
    object.transform().localScale = {1.0f, 2.0f, 1.0f};
    object.transform().setLocalEulerAngles({0.0f, 90.0f, 0.0f});
    // bounds writes both corners through its arguments. The size 4 x 1 x 1 scaled by (1, 2, 1) is
    // 4 x 2 x 1, and the turn swaps X and Z to 1 x 2 x 4, so around (1, 2, 3) the corners are
    // (0.5, 1, 1) and (1.5, 3, 5).
    glm::vec3 min, max;
    object.getComponent<engine::BoxCollider>()->bounds(min, max);
    // Turned a quarter about Y, the long side lies along Z; the doubled height stays on Y.
    EXPECT_NEAR(glm::length(min - glm::vec3(0.5f, 1.0f, 1.0f)), 0.0f, 1e-4f);
    EXPECT_NEAR(glm::length(max - glm::vec3(1.5f, 3.0f, 5.0f)), 0.0f, 1e-4f);
}

}  // namespace

namespace {

class SphereCastTest : public PhysicsFixture {
protected:
    // Sweeps through the engine's PhysicsWorld and accepts every collider unless the caller passes
    // a filter. The result is empty when nothing is touched within reach.
    std::optional<engine::RaycastHit> sweep(
        const glm::vec3& origin, float radius, const glm::vec3& direction, float reach,
        const std::function<bool(const engine::Collider&)>& wanted = [](const engine::Collider&) {
            return true;
        }) {
        return engine.service<engine::PhysicsWorld>().sphereCast(origin, radius, direction, reach, wanted);
    }
};

// A box of 1 m at z 5: its near face at 4.5. A sphere stops its radius short of it (within Bullet's few
// centimetres on an edge), and catches an edge a thin ray would pass.
TEST_F(SphereCastTest, StopsTheSphereWhereItFirstTouches) {
    box("Wall", {0.0f, 0.0f, 5.0f});
    box("Trigger", {0.0f, 0.0f, 2.0f}, glm::vec3(1.0f), true);
    struct Case {
        const char* name;
        glm::vec3 origin;
        float radius, reach;
        std::string hit;
        float distance;
    };
    // The distance is how far the sphere's centre travels, so head on it is 4.5 - 0.5 = 4. At x
    // 0.7 the box's edge at x 0.5 is 0.2 to the side, and a radius of 0.3 touches it sqrt(0.09 -
    // 0.04) = 0.224 before z 4.5, at 4.276. At x 1 the sphere reaches only to x 0.7 and passes. A
    // sphere that starts inside the box reports nothing. The trigger at z 2 is in the way of
    // several sweeps and must not be named.
    const Case cases[] = {
        {"head on", {0, 0, 0}, 0.5f, 20.0f, "Wall", 4.0f},
        {"a thin sphere", {0, 0, 0}, 0.01f, 20.0f, "Wall", 4.49f},
        {"on the edge a ray misses", {0.7f, 0, 0}, 0.3f, 20.0f, "Wall", 4.276f},
        {"passing beside it", {1.0f, 0, 0}, 0.3f, 20.0f, "", 0.0f},
        {"out of reach", {0, 0, 0}, 0.5f, 3.5f, "", 0.0f},
        {"starting inside", {0, 0, 5.0f}, 0.2f, 20.0f, "", 0.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const auto hit = sweep(c.origin, c.radius, {0, 0, 1}, c.reach);
        ASSERT_EQ(hitName(hit), c.hit);
        if (!hit) continue;
        EXPECT_NEAR(hit->distance, c.distance, 0.03f);
        EXPECT_LT(hit->distance, 4.5f);
        EXPECT_GT(hit->distance, 4.0f - 0.02f);
    }
    EXPECT_EQ(hitName(ray({0.7f, 0, 0}, {0, 0, 1})), "") << "the ray itself misses the edge";
}

TEST_F(SphereCastTest, PassesThroughWhatTheCallerDoesNotWant) {
    box("Near", {0.0f, 0.0f, 3.0f});
    box("Far", {0.0f, 0.0f, 8.0f});
    // The filter refuses the nearer box, and the sweep has to go on to the next one instead of
    // ending there with a miss.
    const auto hit = sweep({0, 0, 0}, 0.2f, {0, 0, 1}, 20.0f, [](const engine::Collider& collider) {
        return collider.gameObject().name() != "Near";
    });
    EXPECT_EQ(hitName(hit), "Far");
    EXPECT_FALSE(sweep({0, 0, 0}, 0.0f, {0, 0, 1}, 20.0f)) << "a sphere of no size sweeps nothing";
}

}  // namespace
