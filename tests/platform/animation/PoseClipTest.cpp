/*
 * Checks the poses PoseClip computes for its named clips, with no engine or rig involved. The
 * helpers sample a clip at a fraction of its length and reduce a pair of poses to one angle, the
 * largest over all limbs, so tests can set bounds on movement instead of storing exact rotations.
 * The tests cover how clips differ, looping, stride, arm reach, the fallen end poses, and the body
 * height in jump and stand.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "RigFixture.h"
#include "platform/animation/PoseClip.h"

namespace engine {
namespace {

using testing::degreesBetween;

// A name added here must move clearly away from rest and also differ from each other clip in the
// list.
const std::vector<std::string> kClips = {"idle",   "walk",   "run",      "attack", "death1",
                                         "death2", "death3", "death4",   "death5", "death6",
                                         "death7", "shoot",  "take_aim", "stand",  "jump"};

const std::vector<std::string> kLoops = {"idle", "walk", "run", "attack", "shoot", "take_aim"};

// Largest limb rotation difference between two poses, in degrees.
float poseDistance(const PoseClip::Pose& a, const PoseClip::Pose& b) {
    float largest = 0.0f;
    for (std::size_t limb = 0; limb < PoseClip::LimbCount; ++limb)
        largest = std::max(largest, degreesBetween(a.limbs[limb], b.limbs[limb]));
    return largest;
}

// Takes a fraction from 0 to 1; 0.5 of a 1.2 s death samples 0.6 s. Looping is off so that 1 gives
// the end pose, where a loop would wrap round to the start.
PoseClip::Pose at(const std::string& clip, float fraction) {
    return PoseClip::sample(clip, fraction * PoseClip::length(clip), false);
}

// Where a limb hanging along -Y points once rotated.
glm::vec3 pointing(const PoseClip::Pose& pose, const std::string& limb) {
    return pose.limb(limb) * glm::vec3(0.0f, -1.0f, 0.0f);
}

TEST(PoseClipTest, EveryClipLeavesRestAndDiffersFromEveryOther) {
    // A default-built pose is the rest pose, with the limbs unrotated.
    const PoseClip::Pose rest;
    for (const std::string& clip : kClips) {
        ASSERT_TRUE(PoseClip::exists(clip)) << clip;
        float farthest = 0.0f;
        // Several moments are tried because a clip may pass close to rest at one of them; a single
        // clear departure is enough.
        for (float f : {0.1f, 0.3f, 0.5f, 0.7f, 1.0f})
            farthest = std::max(farthest, poseDistance(at(clip, f), rest));
        EXPECT_GT(farthest, 10.0f) << clip;
    }
    for (std::size_t i = 0; i < kClips.size(); ++i)
        for (std::size_t j = i + 1; j < kClips.size(); ++j) {
            float farthest = 0.0f;
            for (float f : {0.1f, 0.3f, 0.6f, 1.0f})
                farthest = std::max(farthest, poseDistance(at(kClips[i], f), at(kClips[j], f)));
            EXPECT_GT(farthest, 5.0f) << kClips[i] << " vs " << kClips[j];
        }
}

TEST(PoseClipTest, LoopsMoveOverTimeAndRepeatAfterTheirLength) {
    for (const std::string& clip : kLoops) {
        const float length = PoseClip::length(clip);
        EXPECT_TRUE(PoseClip::loops(clip)) << clip;
        EXPECT_NEAR(length, 1.0f, 0.35f) << clip;
        // 0.1 and 0.6 lie half a cycle apart, so the pose has to change; 0.3 and 2.3 below lie two
        // whole cycles apart, so it has to repeat.
        EXPECT_GT(poseDistance(PoseClip::sample(clip, 0.1f * length, true),
                               PoseClip::sample(clip, 0.6f * length, true)),
                  1.0f)
            << clip;
        EXPECT_LT(poseDistance(PoseClip::sample(clip, 0.3f * length, true),
                               PoseClip::sample(clip, 2.3f * length, true)),
                  0.1f)
            << clip;
    }
}

TEST(PoseClipTest, RunSwingsLegsWiderAndFasterThanWalk) {
    // Finds the largest angle the left thigh makes with its rest rotation, sampling the clip every
    // twentieth of its length.
    auto widestStride = [](const std::string& clip) {
        float widest = 0.0f;
        for (float f = 0.0f; f < 1.0f; f += 0.05f)
            widest = std::max(widest, degreesBetween(at(clip, f).limb("UpperLeg.L"), glm::quat(1, 0, 0, 0)));
        return widest;
    };
    EXPECT_GT(widestStride("run"), widestStride("walk") + 10.0f);
    EXPECT_LT(PoseClip::length("run"), PoseClip::length("walk"));
    EXPECT_GT(PoseClip::pace("run"), PoseClip::pace("walk"));
    EXPECT_GT(PoseClip::pace("walk"), 0.0f);
    EXPECT_EQ(PoseClip::pace("idle"), 0.0f);
}

// The zombie's arm colliders must pass through the space in front of it, then pull back.
TEST(PoseClipTest, AttackSweepsBothArmsForwardAndBack) {
    for (const std::string arm : {"UpperArm.L", "UpperArm.R"}) {
        // The two start at opposite ends of the range a unit vector's z can take, so the first
        // sample replaces both.
        float mostForward = -1.0f;
        float leastForward = 1.0f;
        for (float f = 0.0f; f < 1.0f; f += 0.02f) {
            const float forward = pointing(at("attack", f), arm).z;
            mostForward = std::max(mostForward, forward);
            leastForward = std::min(leastForward, forward);
        }
        // A z of 0.95 is an arm within about 18 degrees of straight ahead. A hanging arm has z 0,
        // and 0.3 is about 17 degrees forward of that.
        EXPECT_GT(mostForward, 0.95f) << arm;
        EXPECT_LT(leastForward, 0.3f) << arm;
    }
}

TEST(PoseClipTest, DeathsEndLyingDownEachDifferentlyAndHoldTheLastPose) {
    std::vector<PoseClip::Pose> ends;
    for (int n = 1; n <= 7; ++n) {
        const std::string clip = "death" + std::to_string(n);
        EXPECT_FALSE(PoseClip::loops(clip));
        EXPECT_NEAR(PoseClip::length(clip), 1.2f, 0.01f);
        const PoseClip::Pose end = PoseClip::sample(clip, 1.2f, false);
        // The hips carry the rest of the body, so turning the up vector by their rotation gives
        // the direction of the spine. A y below 0.2 leaves it within about 12 degrees of
        // horizontal.
        const glm::vec3 bodyUp = end.limb("Hips") * glm::vec3(0.0f, 1.0f, 0.0f);
        EXPECT_LT(std::abs(bodyUp.y), 0.2f) << clip << " is not horizontal";
        EXPECT_LT(end.bodyOffset.y, -0.7f) << clip << " is not on the ground";
        // 9 s is far beyond the 1.2 s length, so the last pose must be held and not repeat or run
        // on.
        EXPECT_LT(poseDistance(end, PoseClip::sample(clip, 9.0f, false)), 0.01f) << clip;
        EXPECT_GT(poseDistance(PoseClip::sample(clip, 0.0f, false), end), 60.0f) << clip;
        // Each end pose is compared with those gathered before it, which covers every pair once
        // the loop ends.
        for (const PoseClip::Pose& earlier : ends) EXPECT_GT(poseDistance(earlier, end), 15.0f) << clip;
        ends.push_back(end);
    }
}

TEST(PoseClipTest, JumpLeavesTheGroundAfterCrouchingAndStandRisesFromCrouch) {
    float lowest = 0.0f;
    float highest = 0.0f;
    float lowestAt = 0.0f;
    float highestAt = 0.0f;
    for (float f = 0.0f; f <= 1.0f; f += 0.02f) {
        const float y = at("jump", f).bodyOffset.y;
        if (y < lowest) {
            lowest = y;
            lowestAt = f;
        }
        if (y > highest) {
            highest = y;
            highestAt = f;
        }
    }
    EXPECT_LT(lowest, -0.15f);
    EXPECT_GT(highest, 0.3f);
    // The order is what makes it a jump: the crouch has to come before the highest point.
    EXPECT_LT(lowestAt, highestAt);
    EXPECT_NEAR(at("jump", 1.0f).bodyOffset.y, 0.0f, 1e-4f);

    EXPECT_LT(at("stand", 0.0f).bodyOffset.y, -0.3f);
    // Standing up must finish in the rest pose.
    EXPECT_LT(poseDistance(at("stand", 1.0f), PoseClip::Pose{}), 0.01f);
}

TEST(PoseClipTest, NamesMatchAnyLetterCaseAndUnknownClipsAreRefused) {
    EXPECT_TRUE(PoseClip::exists("Run"));
    EXPECT_LT(poseDistance(PoseClip::sample("Idle", 0.4f, true), PoseClip::sample("idle", 0.4f, true)),
              1e-4f);
    EXPECT_FALSE(PoseClip::exists("dance"));
    // The numbered deaths stop at 7, so a name that merely fits the pattern is refused.
    EXPECT_FALSE(PoseClip::exists("death8"));
    EXPECT_THROW(PoseClip::sample("dance", 0.0f, true), std::out_of_range);
}

}  // namespace
}  // namespace engine
