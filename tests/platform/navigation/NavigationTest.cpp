/*
 * Drives navigation agents through a real engine, frame by frame, and checks where they end up and
 * what distance they report. A test lays down box colliders, adds a surface so that a mesh is
 * built from them, places agents and gives them destinations, in that order. Requests are only
 * noted when made; planning and movement happen inside the following engine step, so most checks
 * come after one or more steps. Agents report an infinite remaining distance while they have no
 * path, and several tests lean on that. Two small components supply a moving target and a pursuer.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <glm/gtc/quaternion.hpp>
#include <string>
#include <vector>

#include "platform/core/Engine.h"
#include "platform/navigation/NavMeshAgent.h"
#include "platform/navigation/NavMeshSurface.h"
#include "platform/navigation/NavigationSystem.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/CharacterController.h"
#include "platform/physics/Rigidbody.h"
#include "platform/physics/SphereCollider.h"

namespace engine {
namespace {

// Sixty steps make one simulated second, so loop bounds such as 8 * 60 below read as eight
// seconds.
constexpr float kFrame = 1.0f / 60.0f;

// Leaves height out, because an agent on the mesh may stand slightly above or below the ground;
// the tests check y separately with a tolerance of 0.15.
float flatDistance(const glm::vec3& a, const glm::vec3& b) {
    return glm::length(glm::vec2(a.x - b.x, a.z - b.z));
}

// Sends its agent to the target every frame, as the pursuing characters do, and
// counts the frames on which the agent then reports no usable distance.
class Chaser : public Component {
    SNIPER_COMPONENT(Chaser)

public:
    GameObject* target = nullptr;
    // Stays at 1 in a good chase: the first request has no path behind it yet, and later ones must
    // keep the old path usable.
    int unknownDistanceFrames = 0;

    void onUpdate() override {
        // Neither pointer is checked, so the agent must sit on the same object and target must be
        // set before the first step.
        NavMeshAgent& agent = *gameObject().getComponent<NavMeshAgent>();
        agent.SetDestination(target->transform().position());
        // Read straight after the request and before the agent plans again, which is the moment a
        // discarded path would show up as infinity.
        if (std::isinf(agent.remainingDistance())) ++unknownDistanceFrames;
    }
};

// Runs round a circle on the ground.
class Circler : public Component {
    SNIPER_COMPONENT(Circler)

public:
    float radius = 5.0f;
    float speed = 1.5f;
    float angle = 0.0f;

    void onUpdate() override {
        // Arc speed over radius gives the turn rate: 1.5 / 5 = 0.3 radians a second, or 3.6
        // radians, a little over half a lap, in twelve seconds.
        angle += speed / radius * engine().time().deltaTime();
        // The position is set outright from the angle, so the object jumps from wherever it was
        // created onto the circle at its first update.
        transform().setPosition({radius * std::cos(angle), 0.0f, radius * std::sin(angle)});
    }
};

class NavigationTest : public ::testing::Test {
protected:
    // A box collider whose shape is set before any hook sees it; `extra` adds components first.
    GameObject& box(const glm::vec3& position, const glm::vec3& size,
                    const std::function<void(GameObject&, BoxCollider&)>& extra = {}) {
        // A held object runs no hooks until release, so position, size and anything done by the
        // callback are in place when the collider first reports itself.
        GameObject& object = engine.createHeld("Box");
        object.transform().localPosition = position;
        auto* collider = object.addComponent<BoxCollider>();
        collider->size = size;
        if (extra) extra(object, *collider);
        engine.release(object);
        return object;
    }
    // The box is one metre thick and centred at -0.5, which puts its top at y = 0. The default
    // extent of 24 reaches from -12 to 12 on both axes.
    void ground(float extent = 24.0f) { box({0.0f, -0.5f, 0.0f}, {extent, 1.0f, extent}); }
    // Call it after the colliders that should shape the mesh are in place. Each call creates
    // another surface, and a later one makes the mesh be built again.
    NavMeshSurface& surface() { return *engine.createObject("Surface").addComponent<NavMeshSurface>(); }
    // The position is written before the component is added, so the agent starts life at its place
    // and not at the origin.
    NavMeshAgent& agent(const glm::vec3& at) {
        GameObject& object = engine.createObject("Agent");
        object.transform().localPosition = at;
        return *object.addComponent<NavMeshAgent>();
    }
    glm::vec3 where(const NavMeshAgent& a) const { return a.transform().position(); }

    Engine engine;
};

// The wall covers x from -6 to 6 and z from -0.2 to 0.2, squarely across the straight line from z
// = -4 to z = 4, so a correct path has to round one of its ends.
TEST_F(NavigationTest, AgentWalksAroundAWallAndStopsWithinStoppingDistance) {
    ground();
    box({0.0f, 1.0f, 0.0f}, {12.0f, 2.0f, 0.4f});
    surface();
    NavMeshAgent& walker = agent({0.0f, 0.0f, -4.0f});
    walker.stoppingDistance = 0.5f;
    const glm::vec3 goal(0.0f, 0.0f, 4.0f);
    walker.SetDestination(goal);

    float longest = 0.0f;
    for (int frame = 0; frame < 8 * 60; ++frame) {
        engine.step(kFrame);
        const glm::vec3 at = where(walker);
        // The forbidden strip is wider than the wall: 0.5 from its centre line is 0.3 beyond its
        // face. An agent that merely scrapes along the side therefore fails too.
        ASSERT_FALSE(std::abs(at.z) < 0.5f && std::abs(at.x) < 6.0f)
            << "walked through the wall at frame " << frame;
        longest = std::max(longest, std::abs(at.x));
    }
    // Proves the detour was walked: passing an end of the wall needs an x beyond 6 on one side or
    // the other.
    EXPECT_GT(longest, 6.0f);
    // The 0.02 allows for the agent halting between two frames, a little past or short of the
    // exact stopping circle.
    EXPECT_LE(flatDistance(where(walker), goal), 0.5f + 0.02f);
    EXPECT_NEAR(where(walker).y, 0.0f, 0.15f);
    EXPECT_LE(walker.remainingDistance(), walker.stoppingDistance);
}

TEST_F(NavigationTest, RemainingDistanceIsUnknownUntilPlannedThenShrinksToZero) {
    ground();
    surface();
    NavMeshAgent& walker = agent({0.0f, 0.0f, 0.0f});
    // Lets the mesh come into being first, so the pending state checked next is due to the request
    // alone and not to a mesh that is still missing.
    engine.step(kFrame);
    walker.SetDestination({6.0f, 0.0f, 0.0f});
    EXPECT_TRUE(walker.pathPending());
    EXPECT_TRUE(std::isinf(walker.remainingDistance()));

    engine.step(kFrame);
    EXPECT_FALSE(walker.pathPending());
    // Planning and the first move share one step, so the distance is already short of 6 by one
    // frame's travel.
    EXPECT_NEAR(walker.remainingDistance(), 6.0f - walker.speed * kFrame, 0.1f);

    float previous = walker.remainingDistance();
    // The strict decrease asserted inside also bounds the loop: an agent that stalls, or loses its
    // path and reports infinity, fails at once instead of looping forever.
    while (walker.remainingDistance() > 0.0f) {
        engine.step(kFrame);
        ASSERT_LT(walker.remainingDistance(), previous);
        previous = walker.remainingDistance();
    }
    EXPECT_LE(flatDistance(where(walker), {6.0f, 0.0f, 0.0f}), 0.01f);
}

// Both walkers first arrive at x = -4 and then get their destination shifted along x, by 0.3 for
// one and 5 for the other. The small shift must keep the distance finite, the large one must not.
TEST_F(NavigationTest, OnlyANoticeableDestinationChangeMakesThePathPending) {
    struct Case {
        float shift;
        bool pending;
    };
    const std::vector<Case> cases{{0.3f, false}, {5.0f, true}};
    ground();
    surface();
    std::vector<NavMeshAgent*> walkers;
    for (std::size_t i = 0; i < cases.size(); ++i) {
        // Gives each walker its own line, z = -6 for the first and z = 0 for the second, so that
        // they do not meet.
        const float lane = -6.0f + 6.0f * static_cast<float>(i);
        walkers.push_back(&agent({0.0f, 0.0f, lane}));
        walkers.back()->SetDestination({-4.0f, 0.0f, lane});
    }
    engine.stepSeconds(2.0f);

    for (std::size_t i = 0; i < cases.size(); ++i) {
        SCOPED_TRACE(cases[i].shift);
        // Exactly zero, not merely small: an arrived agent has no leftover distance that could
        // blur the check of the shift.
        ASSERT_EQ(walkers[i]->remainingDistance(), 0.0f);
        walkers[i]->SetDestination(walkers[i]->destination() + glm::vec3(cases[i].shift, 0.0f, 0.0f));
        EXPECT_EQ(walkers[i]->pathPending(), cases[i].pending);
        EXPECT_EQ(std::isinf(walkers[i]->remainingDistance()), cases[i].pending);
    }
    engine.step(kFrame);
    // The small shift is followed as well, although it was never pending: after one step both
    // walkers have their shift less one frame's travel still to go.
    for (std::size_t i = 0; i < cases.size(); ++i)
        EXPECT_NEAR(walkers[i]->remainingDistance(), cases[i].shift - walkers[i]->speed * kFrame, 0.05f)
            << cases[i].shift;
}

TEST_F(NavigationTest, AgentFollowsAMovingTargetWithoutLosingItsDistance) {
    ground();
    // Spans -4.5 to -1.5 on both axes, so it blocks the diagonal from the walker's start at (-9,
    // -9) toward the circle and forces a real path at the beginning of the chase.
    box({-3.0f, 1.0f, -3.0f}, {3.0f, 2.0f, 3.0f});
    surface();
    GameObject& runner = engine.createObject("Runner");
    runner.addComponent<Circler>();
    NavMeshAgent& walker = agent({-9.0f, 0.0f, -9.0f});
    walker.stoppingDistance = 1.0f;
    auto* chaser = walker.gameObject().addComponent<Chaser>();
    chaser->target = &runner;

    float trailing = 0.0f;
    for (int frame = 0; frame < 12 * 60; ++frame) {
        engine.step(kFrame);
        // The first eight seconds are left for catching up. After that the largest gap is kept, so
        // a single frame of falling behind is enough to fail.
        if (frame > 8 * 60)
            trailing = std::max(trailing, flatDistance(where(walker), runner.transform().position()));
    }
    // The runner moves about 1.5 / 60 = 0.025 a frame, far below a noticeable change, so no frame
    // after the first request may lose the distance.
    EXPECT_EQ(chaser->unknownDistanceFrames, 1);
    // Guards the upper bound that follows, which a gap left at its initial zero would pass without
    // proving anything.
    EXPECT_GT(trailing, 0.0f);
    EXPECT_LT(trailing, walker.stoppingDistance + 0.3f);
}

TEST_F(NavigationTest, StoppedAgentKeepsItsPathAndResumes) {
    ground();
    surface();
    NavMeshAgent& walker = agent({-6.0f, 0.0f, 0.0f});
    walker.SetDestination({6.0f, 0.0f, 0.0f});
    engine.stepFrames(30);
    walker.isStopped = true;
    // One step lets the flag take effect before the resting place is recorded; from then on the
    // position must match exactly.
    engine.step(kFrame);
    const glm::vec3 halted = where(walker);
    const float left = walker.remainingDistance();
    engine.stepFrames(60);
    EXPECT_EQ(where(walker), halted);
    // Stopping must not turn into a new request. The path stays planned and its length stays put,
    // which is why clearing the flag is enough to carry on.
    EXPECT_FALSE(walker.pathPending());
    EXPECT_NEAR(walker.remainingDistance(), left, 1e-3f);

    walker.isStopped = false;
    engine.stepSeconds(5.0f);
    EXPECT_EQ(walker.remainingDistance(), 0.0f);
    EXPECT_LE(flatDistance(where(walker), {6.0f, 0.0f, 0.0f}), 0.01f);
}

// The ground collider alone must not produce a mesh. Without one the query yields an empty path,
// and the agent keeps its exact position and an infinite distance for the whole second.
TEST_F(NavigationTest, WithoutASurfaceThereIsNoMeshAndAgentsStayPut) {
    ground();
    NavMeshAgent& walker = agent({0.0f, 0.0f, 0.0f});
    walker.SetDestination({5.0f, 0.0f, 0.0f});
    engine.stepSeconds(1.0f);
    EXPECT_FALSE(engine.service<engine::NavigationSystem>().hasMesh());
    EXPECT_EQ(where(walker), glm::vec3(0.0f));
    EXPECT_TRUE(std::isinf(walker.remainingDistance()));
    EXPECT_TRUE(
        engine.service<engine::NavigationSystem>().findPath({0.0f, 0.0f, 0.0f}, {5.0f, 0.0f, 0.0f}).empty());
}

TEST_F(NavigationTest, AgentsThatAreOffOrGoneDoNotMoveAndReenabledOnesCarryOn) {
    struct Case {
        std::string name;
        std::function<void(NavMeshAgent&)> stop;
        std::function<void(NavMeshAgent&)> resume;  // empty: the agent is gone for good
    };
    // Four ways to take an agent out of play, the last of them permanent. The stop and resume
    // calls act on the component, its object or the object's parent, and all must halt movement
    // within the same frame.
    const std::vector<Case> cases{
        {"disabled agent", [](NavMeshAgent& a) { a.setEnabled(false); },
         [](NavMeshAgent& a) { a.setEnabled(true); }},
        {"inactive object", [](NavMeshAgent& a) { a.gameObject().setActive(false); },
         [](NavMeshAgent& a) { a.gameObject().setActive(true); }},
        {"inactive parent", [](NavMeshAgent& a) { a.gameObject().parent()->setActive(false); },
         [](NavMeshAgent& a) { a.gameObject().parent()->setActive(true); }},
        {"removed agent", [this](NavMeshAgent& a) { engine.destroy(a); }, {}},
    };
    ground();
    surface();
    std::vector<NavMeshAgent*> walkers;
    std::vector<GameObject*> bodies;  // outlive a removed agent
    // Runs one past the cases on purpose: the fifth walker is a control that nobody stops. The
    // lanes lie at z = -8, -5, -2, 1 and 4.
    for (std::size_t i = 0; i <= cases.size(); ++i) {
        const float lane = -8.0f + 3.0f * static_cast<float>(i);
        GameObject& holder = engine.createObject("Holder");
        NavMeshAgent& walker = agent({-8.0f, 0.0f, lane});
        // Every walker gets a parent, though a single case switches it off, so that all of them
        // run under the same conditions.
        walker.gameObject().setParent(&holder);
        walker.SetDestination({8.0f, 0.0f, lane});
        walkers.push_back(&walker);
        bodies.push_back(&walker.gameObject());
    }
    auto at = [&](std::size_t i) { return bodies[i]->transform().position(); };
    engine.stepFrames(10);
    std::vector<glm::vec3> held;
    for (std::size_t i = 0; i < cases.size(); ++i) {
        cases[i].stop(*walkers[i]);
        // Recorded with no step in between, so the later comparison can be exact: even one more
        // frame of movement would show.
        held.push_back(at(i));
    }
    const glm::vec3 controlBefore = at(cases.size());
    engine.stepFrames(30);
    // The control covers more than a metre in the same half second, which shows that the others
    // stood still because they were stopped and not because nothing was moving.
    EXPECT_GT(flatDistance(at(cases.size()), controlBefore), 1.0f);
    for (std::size_t i = 0; i < cases.size(); ++i) EXPECT_EQ(at(i), held[i]) << cases[i].name;

    // An empty resume marks the removed agent, whose pointer in walkers must not be used any more;
    // its body is still valid and is read through the other list.
    for (std::size_t i = 0; i < cases.size(); ++i)
        if (cases[i].resume) cases[i].resume(*walkers[i]);
    engine.stepSeconds(6.0f);
    // No new destination was given after resuming, so reaching x = 8 means the agents kept the one
    // they had.
    for (std::size_t i = 0; i < cases.size(); ++i) {
        if (cases[i].resume) {
            EXPECT_NEAR(at(i).x, 8.0f, 0.01f) << cases[i].name;
        }
    }
}

TEST_F(NavigationTest, MeshIsCutOnlyBySolidShapesThatNothingMoves) {
    struct Case {
        std::string name;
        std::function<void(GameObject&, BoxCollider&)> make;
        float detour;  // how far round the obstacle the path must bend; 0 for straight through
    };
    // Thin along x and reaching from -6 to 6 along z, it stands across the path from x = -4 to x =
    // 4. A path that respects it has a corner beyond 6.
    const glm::vec3 across(0.4f, 2.0f, 12.0f);
    // Each callback runs while the obstacle is held, after it has been given the size above. The
    // rotated box turns a 12 by 0.4 footprint by 90 degrees into the same barrier, so ignoring
    // rotation fails. The sphere is cut as its bounds, 1.5 to each side, although at ground level
    // its round section is narrower: the square root of 1.5² - 1², about 1.12. Anything that can
    // move, directly or through a parent body, leaves the mesh whole.
    const std::vector<Case> cases{
        {"static box", {}, 6.0f},
        {"rotated box",
         [](GameObject& o, BoxCollider& c) {
             c.size = {12.0f, 2.0f, 0.4f};
             o.transform().localRotation = glm::angleAxis(glm::radians(90.0f), glm::vec3(0.0f, 1.0f, 0.0f));
         },
         6.0f},
        {"sphere by its bounds",
         [](GameObject& o, BoxCollider& c) {
             c.setEnabled(false);
             o.addComponent<SphereCollider>()->radius = 1.5f;
         },
         1.5f},
        {"trigger", [](GameObject&, BoxCollider& c) { c.isTrigger = true; }, 0.0f},
        {"disabled collider", [](GameObject&, BoxCollider& c) { c.setEnabled(false); }, 0.0f},
        {"rigid body", [](GameObject& o, BoxCollider&) { o.addComponent<Rigidbody>()->useGravity = false; },
         0.0f},
        {"rigid body above",
         [](GameObject& o, BoxCollider&) {
             GameObject& body = o.engine().createObject("Body");
             body.addComponent<Rigidbody>()->useGravity = false;
             o.setParent(&body);
         },
         0.0f},
        {"character controller", [](GameObject& o, BoxCollider&) { o.addComponent<CharacterController>(); },
         0.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A fresh engine for each case keeps one obstacle from cutting the mesh of the next.
        Engine world;
        GameObject& ground = world.createObject("Ground");
        ground.transform().localPosition = {0.0f, -0.5f, 0.0f};
        ground.addComponent<BoxCollider>()->size = {24.0f, 1.0f, 24.0f};
        GameObject& obstacle = world.createHeld("Obstacle");
        obstacle.transform().localPosition = {0.0f, 1.0f, 0.0f};
        auto* collider = obstacle.addComponent<BoxCollider>();
        collider->size = across;
        if (c.make) c.make(obstacle, *collider);
        world.release(obstacle);
        world.createObject("Surface").addComponent<NavMeshSurface>();
        // The mesh is ready for queries after one step, so no agent is needed here.
        world.step(kFrame);

        const auto path =
            world.service<engine::NavigationSystem>().findPath({-4.0f, 0.0f, 0.0f}, {4.0f, 0.0f, 0.0f});
        // Must be fatal, since front and back below may not be called on an empty path.
        ASSERT_GE(path.size(), 2u);
        EXPECT_LT(flatDistance(path.front(), {-4.0f, 0.0f, 0.0f}), 0.05f);
        EXPECT_LT(flatDistance(path.back(), {4.0f, 0.0f, 0.0f}), 0.05f);
        float widest = 0.0f;
        // The path runs along x at z = 0, so the largest sideways corner measures how far it
        // bends.
        for (const glm::vec3& corner : path) widest = std::max(widest, std::abs(corner.z));
        if (c.detour > 0.0f) {
            EXPECT_GT(widest, c.detour);
        } else {
            // Two points, start and end, mean the line was not interrupted at all.
            EXPECT_EQ(path.size(), 2u);
        }
    }
}

TEST_F(NavigationTest, AnUnreachableTargetIsApproachedAsFarAsTheMeshGoes) {
    struct Case {
        std::string name;
        glm::vec3 target;
        glm::vec3 reached;  // the reachable point nearest the target
    };
    // The reachable points lie 0.3 inside the edges. The platform spans x from 8 to 12, so its
    // near side gives 8 - 0.3 = 7.7; the ground ends at 12, which gives 11.7. The second lane at z
    // = -9 passes clear of the platform, which ends at z = -6.
    const std::vector<Case> cases{
        {"on a high platform", {10.0f, 3.0f, 0.0f}, {7.7f, 0.0f, 0.0f}},
        {"beyond the ground", {20.0f, 0.0f, -9.0f}, {11.7f, 0.0f, -9.0f}},
    };
    ground();
    box({10.0f, 1.5f, 0.0f}, {4.0f, 3.0f, 12.0f});
    surface();
    std::vector<NavMeshAgent*> walkers;
    for (const Case& c : cases) {
        walkers.push_back(&agent({-6.0f, 0.0f, c.target.z}));
        walkers.back()->SetDestination(c.target);
    }
    engine.stepSeconds(6.0f);
    for (std::size_t i = 0; i < cases.size(); ++i) {
        SCOPED_TRACE(cases[i].name);
        // Zero although the target itself is far away: the agent measures to the end of the path
        // it could get, so code waiting for arrival does not wait forever.
        EXPECT_EQ(walkers[i]->remainingDistance(), 0.0f);
        EXPECT_LT(flatDistance(where(*walkers[i]), cases[i].reached), 0.3f);
        EXPECT_NEAR(where(*walkers[i]).y, 0.0f, 0.15f);
        // A direct query gives no path for the same targets. Going as far as possible is what the
        // agent does, and callers of findPath must handle the empty result.
        EXPECT_TRUE(engine.service<engine::NavigationSystem>()
                        .findPath({-6.0f, 0.0f, 0.0f}, cases[i].target)
                        .empty());
    }
}

TEST_F(NavigationTest, AgentTurnsTowardItsMovementAtItsAngularSpeed) {
    ground();
    surface();
    NavMeshAgent& walker = agent({-8.0f, 0.0f, 0.0f});
    walker.angularSpeed = 90.0f;
    // Slow enough that the 16 metre walk is still going on when the last angle is read.
    walker.speed = 1.0f;
    walker.SetDestination({8.0f, 0.0f, 0.0f});
    auto facing = [&] {
        const glm::vec3 forward = walker.transform().forward();
        // Rounding can push the dot product of two unit vectors just past 1, where acos returns
        // NaN; the clamp prevents that.
        return glm::degrees(
            std::acos(glm::clamp(glm::dot(forward, glm::vec3(1.0f, 0.0f, 0.0f)), -1.0f, 1.0f)));
    };
    // The agent starts a quarter turn away from its heading. At 90 degrees a second, half a second
    // leaves 45; the tolerance of 3 is two frames of turning at 1.5 degrees each.
    engine.stepSeconds(0.5f);
    EXPECT_NEAR(facing(), 45.0f, 3.0f);
    // The turn needs one second in total and gets one and a half, so this also checks that it
    // settles on the heading without overshooting.
    engine.stepSeconds(1.0f);
    EXPECT_NEAR(facing(), 0.0f, 0.5f);
}

TEST_F(NavigationTest, ANewSurfaceRebuildsTheMeshAndReroutesWalkingAgents) {
    ground();
    surface();
    NavMeshAgent& walker = agent({-6.0f, 0.0f, 0.0f});
    walker.SetDestination({6.0f, 0.0f, 0.0f});
    engine.stepFrames(10);
    // Lands across the path the agent is already walking, with x from -0.2 to 0.2 and z from -6 to
    // 6. The second surface brings it into the mesh, and no new destination is set, so the agent
    // has to replan by itself.
    box({0.0f, 1.0f, 0.0f}, {0.4f, 2.0f, 12.0f});
    surface();
    for (int frame = 0; frame < 10 * 60; ++frame) {
        engine.step(kFrame);
        const glm::vec3 at = where(walker);
        ASSERT_FALSE(std::abs(at.x) < 0.5f && std::abs(at.z) < 6.0f) << "walked through the new wall";
    }
    EXPECT_EQ(walker.remainingDistance(), 0.0f);
    EXPECT_LE(flatDistance(where(walker), {6.0f, 0.0f, 0.0f}), 0.01f);
}

}  // namespace
}  // namespace engine
