/*
 * Checks clip playback on a rig by comparing the left leg's rotation with the same clip sampled
 * directly, so both the clip and its playback time have to be right. A test calls make first,
 * since character and player are null until then, and then steps fixed 0.1 s frames. Starting,
 * fading and queueing are read back through current and IsPlaying.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "RigFixture.h"
#include "platform/animation/Animation.h"
#include "platform/animation/PoseClip.h"
#include "platform/core/Engine.h"

namespace engine {
namespace {

using testing::degreesBetween;
using testing::limb;

constexpr float kFrame = 0.1f;

class AnimationTest : public ::testing::Test {
protected:
    void make(bool playAutomatically) {
        GameObject& root = testing::buildRig(engine);
        player = root.addComponent<Animation>();
        // Automatic play takes the first entry. The list is set before release so that the player
        // has it when it starts.
        player->clips = {"Run", "Idle", "death2"};
        player->playAutomatically = playAutomatically;
        engine.release(root);
        character = &root;
    }

    glm::quat leftLeg() { return limb(*character, "Hips/UpperLeg.L").transform().localRotation; }
    // The reference pose uses the clip's own loop setting, as a time past its end depends on it.
    static glm::quat leftLegOf(const std::string& clip, float seconds) {
        return PoseClip::sample(clip, seconds, PoseClip::loops(clip)).limb("UpperLeg.L");
    }

    Engine engine;
    GameObject* character = nullptr;
    Animation* player = nullptr;
};

TEST_F(AnimationTest, PlaysTheFirstClipOnStartWhenAutomatic) {
    make(true);
    engine.step(kFrame);
    EXPECT_EQ(player->current(), "Run");
    EXPECT_TRUE(player->IsPlaying("Run"));
    EXPECT_FALSE(player->IsPlaying("Idle"));
    EXPECT_LT(degreesBetween(leftLeg(), leftLegOf("run", kFrame)), 0.01f);
}

TEST_F(AnimationTest, StaysStillUntilToldWhenNotAutomatic) {
    make(false);
    engine.stepFrames(3, kFrame);
    EXPECT_EQ(player->current(), "");
    EXPECT_FALSE(player->IsPlaying("Run"));
    // The identity rotation, with w given first, means that the leg was never posed.
    EXPECT_LT(degreesBetween(leftLeg(), glm::quat(1, 0, 0, 0)), 1e-4f);
}

TEST_F(AnimationTest, PlayRefusesClipsNotInTheList) {
    make(false);
    EXPECT_FALSE(player->Play("walk"));
    EXPECT_FALSE(player->Play("Dance"));
    EXPECT_TRUE(player->Play("Idle"));
    EXPECT_EQ(player->current(), "Idle");
}

TEST_F(AnimationTest, CrossFadeBlendsFromTheOldClipToTheNew) {
    make(true);
    engine.stepFrames(3, kFrame);
    player->CrossFade("Idle", 0.4f);
    engine.stepFrames(2, kFrame);  // halfway through the fade
    EXPECT_TRUE(player->IsPlaying("Idle"));
    EXPECT_TRUE(player->IsPlaying("Run"));
    // Both clips keep running during the fade: "run" has had 3 + 2 = 5 frames, "idle" 2, and the
    // weight is 0.2 / 0.4 = 0.5.
    const glm::quat halfway = glm::slerp(leftLegOf("run", 5 * kFrame), leftLegOf("idle", 2 * kFrame), 0.5f);
    EXPECT_LT(degreesBetween(leftLeg(), halfway), 0.1f);
    // Rules out a jump straight to the new clip, which would leave no difference here.
    EXPECT_GT(degreesBetween(leftLeg(), leftLegOf("idle", 2 * kFrame)), 5.0f);

    engine.stepFrames(2, kFrame);
    EXPECT_FALSE(player->IsPlaying("Run"));
    EXPECT_LT(degreesBetween(leftLeg(), leftLegOf("idle", 4 * kFrame)), 0.01f);
}

TEST_F(AnimationTest, QueuedClipStartsWhenTheOneShotEnds) {
    make(false);
    player->Play("death2");
    player->PlayQueued("Idle");
    // "death2" still plays at 1.1 s and "Idle" has replaced it by 1.3 s, so the one-shot ends
    // between the two checks.
    engine.stepFrames(11, kFrame);
    EXPECT_TRUE(player->IsPlaying("death2"));
    EXPECT_FALSE(player->IsPlaying("Idle"));
    engine.stepFrames(2, kFrame);
    EXPECT_EQ(player->current(), "Idle");
    EXPECT_TRUE(player->IsPlaying("Idle"));
    EXPECT_FALSE(player->IsPlaying("death2"));
}

TEST_F(AnimationTest, QueueWaitsBehindALoopAndPlaysAtOnceWhenIdle) {
    make(false);
    player->PlayQueued("Idle");
    EXPECT_EQ(player->current(), "Idle");
    // A looping clip has no end for the queue to wait for, so "Idle" is still current after 3 s;
    // Play does not wait.
    player->PlayQueued("Run");
    engine.stepSeconds(3.0f, kFrame);
    EXPECT_EQ(player->current(), "Idle");
    player->Play("Run");
    engine.stepSeconds(3.0f, kFrame);
    EXPECT_EQ(player->current(), "Run");
}

}  // namespace
}  // namespace engine
