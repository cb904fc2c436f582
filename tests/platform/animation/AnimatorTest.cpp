/*
 * Drives an Animator through a small controller and checks which state it is in, how far its clock
 * has run and how it poses the rig. The fixture writes the controller to a scratch directory,
 * builds a held rig, names the controller and then releases the rig; tests set parameters or call
 * Play, step the engine and compare limb rotations with poses sampled straight from PoseClip. Two
 * load tests at the end use their own engine, one with a missing controller name and one with the
 * shipped zombie controller.
 */
#include <gtest/gtest.h>

#include <string>

#include "RigFixture.h"
#include "platform/animation/Animator.h"
#include "platform/animation/PoseClip.h"
#include "platform/core/Engine.h"
#include "platform/core/SceneLoader.h"

namespace engine {
namespace {

using testing::degreesBetween;
using testing::limb;

// Frozen states (speed 0) hold their clip's first pose, so a fade's blend can be read exactly.
const char* const kRig = R"({
  "parameters": {"IsMove": "bool", "Dead": "trigger", "Hit": "trigger"},
  "defaultState": "Idle",
  "states": {
    "Idle": {"clip": "idle"},
    "Walk": {"clip": "walk"},
    "Run": {"clip": "run"},
    "Death": {"clip": "death1"},
    "Pose": {"clip": "idle", "speed": 0},
    "Strike": {"clip": "attack", "speed": 0}
  },
  "transitions": [
    {"from": "Idle", "to": "Walk", "conditions": [{"parameter": "IsMove"}], "duration": 0},
    {"from": "Walk", "to": "Idle", "conditions": [{"parameter": "IsMove", "value": false}], "duration": 0},
    {"from": "Any", "to": "Death", "conditions": [{"parameter": "Dead"}], "duration": 0},
    {"from": "Pose", "to": "Strike", "conditions": [{"parameter": "Hit"}], "duration": 0.4}
  ]
})";

// Step length in seconds. Expected clocks and fade fractions are worked out from it, so changing
// it moves the points at which the fade test looks.
constexpr float kFrame = 0.1f;

class AnimatorTest : public ::testing::Test {
protected:
    // The order matters: the controller file and asset path must be in place, and the controller
    // field set, before release, because releasing the rig is what loads the controller.
    void SetUp() override {
        assets.controller("rig", kRig);
        engine.setAssets(assets.path());
        GameObject& root = testing::buildRig(engine);
        animator = root.addComponent<Animator>();
        animator->controller = "rig";
        engine.release(root);
        character = &root;
    }

    // Reads the rotation relative to the parent, the same form in which a pose stores its limbs,
    // so the two can be compared without walking up the hierarchy.
    glm::quat rotationOf(const std::string& path) { return limb(*character, path).transform().localRotation; }
    glm::quat rightArm() { return rotationOf("Hips/Torso/UpperArm.R"); }
    glm::quat leftLeg() { return rotationOf("Hips/UpperLeg.L"); }

    // Declared before the engine so that it is destroyed after it.
    testing::ScratchAssets assets;
    Engine engine;
    GameObject* character = nullptr;
    Animator* animator = nullptr;
};

TEST_F(AnimatorTest, StartsInTheDefaultStateAndPosesTheRigOverTime) {
    EXPECT_EQ(animator->currentState(), "Idle");
    // Needed to stay in Walk: with IsMove false, the zero-length transition back to Idle would be
    // taken on the next step.
    animator->SetBool("IsMove", true);
    animator->Play("Walk");
    engine.step(kFrame);
    const glm::quat early = leftLeg();
    // One step puts the Walk clock at 0.1 s, so the leg must match the clip sampled at that time.
    EXPECT_LT(degreesBetween(early, PoseClip::sample("walk", kFrame, true).limb("UpperLeg.L")), 0.01f);
    engine.step(kFrame);
    EXPECT_NEAR(animator->stateTime(), 2 * kFrame, 1e-4f);
    EXPECT_GT(degreesBetween(early, leftLeg()), 5.0f);
}

TEST_F(AnimatorTest, BoolFlagsDriveTransitionsBothWays) {
    engine.step(kFrame);
    EXPECT_EQ(animator->currentState(), "Idle");
    animator->SetBool("IsMove", true);
    EXPECT_TRUE(animator->GetBool("IsMove"));
    engine.step(kFrame);
    EXPECT_EQ(animator->currentState(), "Walk");
    // The transition and the clock advance share one step: Walk already shows 0.1 s at the end of
    // the step that entered it.
    EXPECT_NEAR(animator->stateTime(), kFrame, 1e-4f);
    animator->SetBool("IsMove", false);
    engine.step(kFrame);
    EXPECT_EQ(animator->currentState(), "Idle");
}

TEST_F(AnimatorTest, TriggerFromAnyStateFiresOnceAndIsConsumed) {
    animator->Play("Walk");
    engine.step(kFrame);
    animator->SetTrigger("Dead");
    EXPECT_TRUE(animator->triggerSet("Dead"));
    engine.step(kFrame);
    EXPECT_EQ(animator->currentState(), "Death");
    EXPECT_FALSE(animator->triggerSet("Dead"));
    // With Dead still set, the transition from Any would lead straight back to Death within these
    // three steps.
    animator->Play("Idle");
    engine.stepFrames(3, kFrame);
    EXPECT_EQ(animator->currentState(), "Idle");
}

TEST_F(AnimatorTest, ResetTriggerCancelsAPendingTrigger) {
    animator->SetTrigger("Dead");
    animator->ResetTrigger("Dead");
    engine.stepFrames(2, kFrame);
    EXPECT_EQ(animator->currentState(), "Idle");
}

TEST_F(AnimatorTest, CrossFadeBlendsThePosesOverTheTransition) {
    const glm::quat from = PoseClip::sample("idle", 0.0f, true).limb("UpperArm.R");
    const glm::quat to = PoseClip::sample("attack", 0.0f, true).limb("UpperArm.R");
    // Guards the checks below: if the two clips held the arm at nearly the same angle, a missing
    // blend could pass as a half-way one.
    ASSERT_GT(degreesBetween(from, to), 20.0f);
    animator->Play("Pose");
    engine.step(kFrame);
    EXPECT_LT(degreesBetween(rightArm(), from), 0.01f);

    animator->SetTrigger("Hit");
    engine.stepFrames(2, kFrame);  // 0.2 s into a 0.4 s fade
    // During a fade the current state is already the target, although the pose is still a mix of
    // both.
    EXPECT_EQ(animator->currentState(), "Strike");
    EXPECT_LT(degreesBetween(rightArm(), glm::slerp(from, to, 0.5f)), 0.1f);
    // Checks the size of the turn as well: if the poses were 60 degrees apart, the arm should now
    // be 30 degrees from the first.
    EXPECT_NEAR(degreesBetween(rightArm(), from), degreesBetween(from, to) / 2.0f, 0.1f);
    // Two more steps bring the fade to its full 0.4 s, after which no part of the first pose may
    // remain.
    engine.stepFrames(2, kFrame);
    EXPECT_LT(degreesBetween(rightArm(), to), 0.01f);
}

TEST_F(AnimatorTest, PlayJumpsAtOnceEvenMidFade) {
    animator->Play("Pose");
    engine.step(kFrame);
    animator->SetTrigger("Hit");
    // One step into the 0.4 s fade, so Pose and Strike are still being mixed when Play is called.
    engine.step(kFrame);
    animator->SetBool("IsMove", true);
    animator->Play("Walk");
    engine.step(kFrame);
    EXPECT_EQ(animator->currentState(), "Walk");
    // The tight tolerance shows that Play dropped the fade: any noticeable share of Pose or Strike
    // would turn the arm away from the plain walk sample.
    EXPECT_LT(degreesBetween(rightArm(), PoseClip::sample("walk", kFrame, true).limb("UpperArm.R")), 0.01f);
}

TEST_F(AnimatorTest, DeathDropsTheHipsAndHoldsTheFall) {
    animator->SetTrigger("Dead");
    engine.stepSeconds(3.0f, kFrame);
    // Sampled without looping at 10 s, far past the clip's end, which yields the final pose. The 3
    // s of stepping also outlast the clip, so both sides should be the same held pose.
    const PoseClip::Pose end = PoseClip::sample("death1", 10.0f, false);
    GameObject& hips = limb(*character, "Hips");
    EXPECT_LT(degreesBetween(hips.transform().localRotation, end.limb("Hips")), 0.01f);
    // The body offset is added to the hips' own rest height of 1 m and does not replace it.
    EXPECT_NEAR(hips.transform().localPosition.y, 1.0f + end.bodyOffset.y, 1e-4f);
}

TEST_F(AnimatorTest, DisabledAnimatorLeavesTheRigAndItsClockAlone) {
    animator->SetBool("IsMove", true);
    animator->Play("Walk");
    engine.step(kFrame);
    const glm::quat held = leftLeg();
    animator->setEnabled(false);
    // Would send Walk back to Idle if transitions were still evaluated while disabled.
    animator->SetBool("IsMove", false);
    engine.stepFrames(5, kFrame);
    EXPECT_LT(degreesBetween(leftLeg(), held), 1e-4f);
    EXPECT_EQ(animator->currentState(), "Walk");
    // The clock stays at the single step made before disabling; had it kept running, it would read
    // 0.6 s.
    EXPECT_NEAR(animator->stateTime(), kFrame, 1e-4f);
}

TEST_F(AnimatorTest, StateTimeFollowsTheTimeScale) {
    engine.time().setTimeScale(0.5f);
    engine.stepFrames(4, kFrame);
    // Four steps of 0.1 s at half speed give 0.2 s of state time.
    EXPECT_NEAR(animator->stateTime(), 4 * kFrame * 0.5f, 1e-4f);
}

TEST_F(AnimatorTest, RootMotionCarriesWalkingAndRunningForwardOnlyWhenOn) {
    // A quarter turn about Y makes the character's forward, local +Z, point along world +X, so
    // motion along a fixed world axis would be caught.
    character->transform().setRotation(glm::angleAxis(glm::radians(90.0f), glm::vec3(0, 1, 0)));
    const glm::vec3 start = character->transform().position();
    animator->SetBool("IsMove", true);
    animator->Play("Walk");
    engine.stepFrames(10, kFrame);
    EXPECT_EQ(character->transform().position(), start);

    animator->applyRootMotion = true;
    engine.stepFrames(10, kFrame);
    const glm::vec3 walked = character->transform().position() - start;
    // Ten steps of 0.1 s make one second, so the distance covered equals the clip's pace.
    EXPECT_NEAR(walked.x, PoseClip::pace("walk"), 0.05f);  // forward is +X after the turn
    EXPECT_NEAR(walked.z, 0.0f, 1e-4f);

    animator->Play("Run");
    engine.stepFrames(10, kFrame);
    EXPECT_NEAR(character->transform().position().x - start.x - walked.x, PoseClip::pace("run"), 0.05f);

    // IsMove must be cleared along with the jump to Idle, or the next step would go back to Walk
    // and carry the character on.
    animator->SetBool("IsMove", false);
    animator->Play("Idle");
    const glm::vec3 stopped = character->transform().position();
    engine.stepFrames(10, kFrame);
    EXPECT_EQ(character->transform().position(), stopped);
}

// Unknown names must neither throw nor create a parameter, and SetBool on a trigger must not arm
// it. Had it armed Dead, the step at the end would land in Death instead of Idle.
TEST_F(AnimatorTest, UnknownNamesAreIgnored) {
    animator->SetBool("IsRunning", true);
    animator->SetTrigger("Explode");
    animator->SetBool("Dead", true);  // a trigger, not a flag
    animator->Play("Dance");
    EXPECT_FALSE(animator->GetBool("IsRunning"));
    EXPECT_FALSE(animator->triggerSet("Explode"));
    EXPECT_FALSE(animator->GetBool("Dead"));
    EXPECT_FALSE(animator->triggerSet("Dead"));
    engine.step(kFrame);
    EXPECT_EQ(animator->currentState(), "Idle");
}

TEST(AnimatorLoadTest, UnknownControllerIsALoadErrorWhenCreated) {
    testing::ScratchAssets assets;
    Engine engine;
    engine.setAssets(assets.path());
    GameObject& root = testing::buildRig(engine);
    root.addComponent<Animator>()->controller = "ghost";
    // Setting the field does not look the controller up; the error comes out of release.
    EXPECT_THROW(engine.release(root), LoadError);
}

TEST(AnimatorLoadTest, ShippedZombieWalksAndAttacksOnItsFlags) {
    Engine engine;
    engine.setAssets(SNIPER_TEST_ASSETS);
    GameObject& root = testing::buildRig(engine);
    Animator* zombie = root.addComponent<Animator>();
    zombie->controller = "zombie";
    engine.release(root);
    EXPECT_EQ(zombie->currentState(), "Zombie_Idle");
    zombie->SetBool("IsMove", true);
    engine.step(kFrame);
    EXPECT_EQ(zombie->currentState(), "Walk");
    zombie->SetBool("IsAttack", true);
    engine.step(kFrame);
    EXPECT_EQ(zombie->currentState(), "Attack");
    // IsMove is still on, so leaving the attack leads to Walk and not to the idle state.
    zombie->SetBool("IsAttack", false);
    engine.step(kFrame);
    EXPECT_EQ(zombie->currentState(), "Walk");
}

}  // namespace
}  // namespace engine
