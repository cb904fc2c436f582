/*
 * Exercises two kinds of opponent on an engine that is stepped by hand: a zombie that periodically
 * searches for an object tagged "target" and walks to or attacks it, and an Enemy that wanders
 * between random points, falls and probes for ground. The moving parts are assembled on held
 * objects and released once their components are in place. The zombie tests read animator flags
 * and the agent's destination, while the wanderer tests watch targetPosition for changes to notice
 * a decision. Several expectations count frames, so the step lengths are part of the tests.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "combat/Enemy.h"
#include "combat/EnemyTestWorld.h"
#include "combat/ZombieAI_Agent.h"
#include "platform/animation/Animation.h"
#include "platform/animation/Animator.h"
#include "platform/navigation/NavMeshAgent.h"
#include "platform/navigation/NavMeshSurface.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/CharacterController.h"
#include "platform/physics/SphereCollider.h"

namespace {

// A power of two, so repeated steps add up without rounding: eight of them are exactly 2 s.
constexpr float kQuarter = 0.25f;

class EnemyWorld : public EnemyTestWorld {
protected:
    // A static box whose top face is at `top`.
    void floorAt(float top, float width = 40.0f) {
        engine::GameObject& floor = engine.createHeld("Floor");
        // The box is 1 high, so its centre lies half a unit below the requested top: a top at -40
        // puts the centre at -40.5.
        floor.transform().setPosition({0.0f, top - 0.5f, 0.0f});
        floor.addComponent<engine::BoxCollider>()->size = {width, 1.0f, width};
        engine.release(floor);
    }
};

class EnemyZombieTest : public EnemyWorld {
protected:
    struct Zombie {
        engine::GameObject* object;
        engine::NavMeshAgent* agent;
        engine::Animator* animator;
        ZombieAI_Agent* ai;
        // Both flags are checked, so a zombie with both set, or neither, counts as neither walking
        // nor attacking.
        bool walking() const { return animator->GetBool("IsMove") && !animator->GetBool("IsAttack"); }
        bool attacking() const { return animator->GetBool("IsAttack") && !animator->GetBool("IsMove"); }
    };

    void walkableGround() {
        // The floor comes first so that the box is already there when the navigation surface is
        // added.
        floorAt(0.0f);
        make("Ground").addComponent<engine::NavMeshSurface>();
    }

    // The agent stands still so the reported remaining distance stays put.
    Zombie zombie(const glm::vec3& at = glm::vec3(0.0f)) {
        engine::GameObject& o = engine.createHeld("Zombie");
        o.transform().setPosition(at);
        Zombie z{&o, o.addComponent<engine::NavMeshAgent>(), o.addComponent<engine::Animator>(), nullptr};
        z.agent->speed = 0.0f;
        z.animator->controller = "zombie";
        z.ai = o.addComponent<ZombieAI_Agent>();
        engine.release(o);
        return z;
    }

    void stepUntilPathKnown(const Zombie& z) {
        // The remaining distance is infinite until the path has been computed, which may take some
        // frames. The limit of ten turns a path that never arrives into a failure instead of an
        // endless loop.
        for (int i = 0; i < 10 && !std::isfinite(z.agent->remainingDistance()); ++i) engine.stepFrames(1);
        ASSERT_TRUE(std::isfinite(z.agent->remainingDistance()));
    }
};

TEST_F(EnemyZombieTest, FirstSearchComesTwoSecondsAfterTheFirstFrame) {
    walkableGround();
    engine::GameObject& victim = make("Victim", {3.0f, 0.0f, 1.0f}, "target");
    const Zombie z = zombie();
    const Zombie resting = zombie({-3.0f, 0.0f, 0.0f});
    // Set before the first step, so this zombie never follows anything, although the same target
    // is within its world.
    resting.ai->FollowTarget = false;

    // First frame at 1/16 s, so the first search runs in the frame at 2.0625, after the zombies' update.
    constexpr float kFrame = 0.0625f;
    while (engine.time().time() < 2.0625) engine.step(kFrame);
    // The search has found the target by now, but the zombie's update had already run in this
    // frame, so it acts on it one frame later.
    EXPECT_EQ(z.animator->currentState(), "Zombie_Idle");
    EXPECT_FALSE(z.agent->hasDestination());

    engine.step(kFrame);
    EXPECT_EQ(z.agent->destination(), victim.transform().position());
    EXPECT_TRUE(z.animator->GetBool("IsMove"));

    engine.stepSeconds(3.0f, kQuarter);
    EXPECT_FALSE(resting.agent->hasDestination()) << "a zombie not following does nothing";
    EXPECT_FALSE(resting.animator->GetBool("IsMove"));
}

TEST_F(EnemyZombieTest, KeepsSearchingEveryPointThreeSeconds) {
    walkableGround();
    const Zombie z = zombie();
    constexpr float kFrame = 0.0625f;
    // Searches run in the frames at 2.0625, 2.375 (due 2.3625), 2.6875 ...
    while (engine.time().time() < 2.0625) engine.step(kFrame);
    // Appears right after a search that found nothing, so it has to wait for the next one. That is
    // due at 2.0625 + 0.3 = 2.3625 and runs in the first frame after it, at 2.375.
    engine::GameObject& victim = make("Victim", {3.0f, 0.0f, 0.0f}, "target");
    while (engine.time().time() < 2.375) engine.step(kFrame);
    EXPECT_FALSE(z.agent->hasDestination());
    engine.step(kFrame);
    EXPECT_EQ(z.agent->destination(), victim.transform().position());
}

TEST_F(EnemyZombieTest, IdlesWithoutATargetAndPicksUpOneThatAppearsOrReplacesTheLast) {
    walkableGround();
    const Zombie z = zombie();
    engine.stepSeconds(5.0f);
    EXPECT_EQ(z.animator->currentState(), "Zombie_Idle");
    EXPECT_FALSE(z.agent->hasDestination());

    // The second position is on another side, so a destination left over from the first target
    // would not pass.
    for (const glm::vec3 at : {glm::vec3(4.0f, 0.0f, 0.0f), glm::vec3(-2.0f, 0.0f, 5.0f)}) {
        engine::GameObject& victim = make("Victim", at, "target");
        // Covers the 0.3 s search period and leaves 0.05 s for the frame in which the zombie acts
        // on the result.
        engine.stepSeconds(0.35f);
        EXPECT_EQ(z.agent->destination(), at) << "found within one search period";
        EXPECT_TRUE(z.walking());

        engine.destroy(victim);
        engine.stepFrames(1);
        EXPECT_EQ(z.animator->currentState(), "Zombie_Idle") << "a lost target sends it back to searching";
    }
}

TEST_F(EnemyZombieTest, AttacksAtExactlyAttackDistenceAndWalksJustBeyondIt) {
    walkableGround();
    engine::GameObject& victim = make("Victim", {2.0f, 0.0f, 0.0f}, "target");
    const Zombie z = zombie();
    // Runs the search at once instead of waiting two seconds for the first scheduled one.
    z.ai->Check();
    stepUntilPathKnown(z);
    const float reach = z.agent->remainingDistance();
    ASSERT_GT(reach, 1.0f);

    // Setting the limit to the measured distance itself tests that the comparison includes
    // equality.
    z.ai->attackDistence = reach;
    engine.stepFrames(1);
    EXPECT_TRUE(z.attacking());
    EXPECT_NEAR(facing(*z.object, victim.transform().position()), 1.0f, 1e-4f);

    // The largest float below reach: the target is now too far by the smallest possible step.
    z.ai->attackDistence = std::nextafter(reach, 0.0f);
    engine.stepFrames(1);
    EXPECT_TRUE(z.walking()) << "leaving reach returns it to walking";
}

TEST_F(EnemyZombieTest, WalksWhileThePathIsStillBeingComputed) {
    walkableGround();
    make("Victim", {2.0f, 0.0f, 0.0f}, "target");
    const Zombie z = zombie();
    // Large enough to cover any finite path on this floor, so only the infinite distance can keep
    // the zombie walking.
    z.ai->attackDistence = 1000.0f;
    z.ai->Check();

    engine.stepFrames(1);
    EXPECT_TRUE(z.walking()) << "an infinite remaining distance is never within reach";
    stepUntilPathKnown(z);
    engine.stepFrames(1);
    EXPECT_TRUE(z.attacking());
}

class EnemyWandererTest : public EnemyWorld {
protected:
    Enemy& wanderer(const glm::vec3& at, bool withBody) {
        engine::GameObject& o = engine.createHeld("Wanderer");
        o.transform().setPosition(at);
        if (withBody) o.addComponent<engine::CharacterController>();
        auto* clips = o.addComponent<engine::Animation>();
        // RunPose and IdlePose must name clips from this list, as the component selects its
        // animation by name.
        clips->clips = {"run", "idle"};
        auto* e = o.addComponent<Enemy>();
        e->RunPose = "run";
        e->IdlePose = "idle";
        engine.release(o);
        return *e;
    }

    // Recognises a decision by its new random point. Height is left out, and a decision that
    // picked the very same point would go unnoticed.
    static bool decided(const glm::vec3& before, const Enemy& e) {
        return before.x != e.targetPosition.x || before.z != e.targetPosition.z;
    }

    // Steps until a decision picks `state`; false when none did within the frames allowed.
    bool stepUntilDecision(const Enemy& e, int state, int frames = 5000) {
        for (int i = 0; i < frames; ++i) {
            const glm::vec3 before = e.targetPosition;
            engine.stepFrames(1);
            // The state alone is not enough, since it may be left over from an earlier decision;
            // the point must have changed in the same frame.
            if (decided(before, e) && e.currentState() == state) return true;
        }
        return false;
    }

    // World z becomes y of the result, so low.y and high.y in the patrol test are limits along z.
    static glm::vec2 flat(const glm::vec3& v) { return {v.x, v.z}; }
};

TEST_F(EnemyWandererTest, RedecidesWhenItsDelayRunsDownAndIdlesAboutHalfTheTime) {
    // Placed far from the origin so that the two readings of the patrol range cannot overlap:
    // around the wanderer the points would lie between 950 and 1050.
    Enemy& e = wanderer({1000.0f, 0.0f, 1000.0f}, false);
    e.AiDelayMin = 2.0f;
    e.AiDelayMax = 2.0f;
    e.PatolDistance = 50.0f;
    auto* clips = e.gameObject().getComponent<engine::Animation>();

    std::vector<long> decisionFrames;
    int idle = 0;
    glm::vec2 low(0.0f), high(0.0f);
    while (decisionFrames.size() < 200) {
        const glm::vec3 before = e.targetPosition;
        engine.step(kQuarter);
        if (!decided(before, e)) continue;
        decisionFrames.push_back(engine.time().frameCount());
        idle += e.currentState() == Enemy::kIdle;
        EXPECT_EQ(clips->current(), e.currentState() == Enemy::kIdle ? "idle" : "run");
        low = glm::min(low, flat(e.targetPosition));
        high = glm::max(high, flat(e.targetPosition));
    }

    // 2 s of quarter-second frames run the delay down to 0; the frame after decides.
    for (std::size_t i = 1; i < decisionFrames.size(); ++i)
        EXPECT_EQ(decisionFrames[i] - decisionFrames[i - 1], 9) << "decision " << i;
    // An even choice gives 100 idles in 200 with a standard deviation of about 7, so these limits
    // lie more than four deviations out.
    EXPECT_GT(idle, 70);
    EXPECT_LT(idle, 130);
    // Patrol points come from the square around the world origin, not around the wanderer.
    EXPECT_GE(low.x, -50.0f);
    EXPECT_GE(low.y, -50.0f);
    EXPECT_LE(high.x, 50.0f);
    EXPECT_LE(high.y, 50.0f);
    // Shows that the points really spread towards the edges; a much narrower range would satisfy
    // the four checks above as well.
    EXPECT_LT(low.x, -40.0f);
    EXPECT_GT(high.y, 40.0f);
}

TEST_F(EnemyWandererTest, IdleTurnsInPlaceTowardItsPointAndRunHeadsThere) {
    // Patrol points reach 100 units from the origin and the floor 200, so the wanderer cannot run
    // off its edge.
    floorAt(0.0f, 400.0f);
    Enemy& e = wanderer({0.0f, 0.0f, 0.0f}, true);
    e.AiDelayMin = 2.0f;
    e.AiDelayMax = 2.0f;
    e.PatolDistance = 100.0f;

    ASSERT_TRUE(stepUntilDecision(e, Enemy::kIdle));
    const glm::vec2 standing = flat(e.transform().position());
    // Shorter than the 2 s delay, so the same decision still holds; the next line confirms that.
    engine.stepSeconds(1.5f);
    ASSERT_EQ(e.currentState(), Enemy::kIdle);
    EXPECT_GT(facing(e.gameObject(), e.targetPosition), 0.999f);
    EXPECT_LT(glm::distance(flat(e.transform().position()), standing), 1e-3f);

    ASSERT_TRUE(stepUntilDecision(e, Enemy::kRun));
    // Lets the running direction turn towards the point before the measurement starts. With the
    // following second this is 1.5 s, again inside the delay.
    engine.stepSeconds(0.5f);
    const glm::vec2 from = flat(e.transform().position());
    const float before = glm::distance(from, flat(e.targetPosition));
    engine.stepSeconds(1.0f);
    ASSERT_EQ(e.currentState(), Enemy::kRun);
    const float after = glm::distance(flat(e.transform().position()), flat(e.targetPosition));
    EXPECT_NEAR(before - after, e.Speed, 0.2f) << "full speed once the direction has caught up";
}

TEST_F(EnemyWandererTest, FallSpeedGrowsWhileAirborneAndIsKeptAfterLanding) {
    floorAt(-40.0f);
    Enemy& e = wanderer({0.0f, 0.0f, 0.0f}, true);
    e.GravityMult = 2.0f;
    // A long delay and a patrol distance of 0 keep random decisions from moving the body during
    // the fall.
    e.AiDelayMin = 100.0f;
    e.AiDelayMax = 100.0f;
    e.PatolDistance = 0.0f;

    constexpr int kFrames = 20;
    constexpr float kFrame = 1.0f / 64.0f;
    engine.stepFrames(kFrames, kFrame);
    // Twenty frames of 1/64 s at 180 per second come to -56.25.
    EXPECT_NEAR(e.fallVelocity(), -180.0f * kFrames * kFrame, 1e-3f);
    // Each frame moves by the speed before it grows, scaled by Speed like the run.
    const float drop = 180.0f * e.Speed * kFrame * kFrame * kFrames * (kFrames - 1) / 2.0f;
    // The speeds before growth sum to 0 + 1 + ... + 19 = 190 steps, so the drop is 180 * 190 /
    // 4096, about 8.35 times Speed.
    EXPECT_NEAR(e.transform().position().y, -drop, 1e-2f);

    engine.stepSeconds(2.0f, kFrame);
    const float landed = e.fallVelocity();
    EXPECT_NEAR(e.transform().position().y, -40.0f, 0.05f);
    engine.stepSeconds(1.0f, kFrame);
    EXPECT_EQ(e.fallVelocity(), landed) << "grounded: no more growth";
    EXPECT_LT(landed, -50.0f) << "and no reset on landing";
}

TEST_F(EnemyWandererTest, GroundCheckProbesBelowItsColliderCentre) {
    struct Case {
        const char* what;
        bool collider;
        float gap;  // from the collider's centre down to the floor
        float distanceToGround;
        bool grounded;
    };
    // The probe reaches further than DistanceToGround alone: with 0.1 it finds a floor 0.15 below
    // the centre but not one at 0.25. Without a collider the answer is false even at 0.05.
    const Case cases[] = {
        {"no collider", false, 0.05f, 0.1f, false},
        {"floor within the probe", true, 0.15f, 0.1f, true},
        {"floor beyond the probe", true, 0.25f, 0.1f, false},
        {"longer probe reaches it", true, 0.25f, 0.3f, true},
    };
    floorAt(0.0f);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        engine::GameObject& o = engine.createHeld("Probe");
        // The floor's top is at 0, so the height of the object is the gap itself.
        o.transform().setPosition({0.0f, c.gap, 0.0f});
        if (c.collider) {
            // A trigger, so the probe ray passes through the body's own shape.
            auto* shape = o.addComponent<engine::SphereCollider>();
            shape->radius = 0.01f;
            shape->isTrigger = true;
        }
        auto* e = o.addComponent<Enemy>();
        e->DistanceToGround = c.distanceToGround;
        engine.release(o);
        // Asked before any frame has run, so falling cannot have changed the gap.
        EXPECT_EQ(e->GroundChecking(), c.grounded);
        engine.destroy(o);
    }
}

}  // namespace
