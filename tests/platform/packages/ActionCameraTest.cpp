/*
 * Plays a bullet replay in a real engine and checks what it borrows and gives back: the drawn
 * view, the time scale and the interface overlay. The fixture prepares a shot without starting it;
 * each test calls Play and then advances real time, since the replay itself slows game time. The
 * tests cover the full run, a pause in the middle, a start while paused, and destruction halfway
 * through.
 */
#include <gtest/gtest.h>

#include "platform/core/Engine.h"
#include "platform/packages/ActionCamera.h"
#include "platform/particles/ParticleEmitter.h"
#include "platform/render/Camera.h"
#include "platform/ui/Gui.h"

namespace engine {
namespace {

constexpr float kFrame = 1.0f / 60.0f;

// The player's camera at the origin, a target 50 m ahead, and the replay
// camera with a bullet model that leaves a trail.
class ActionCameraTest : public ::testing::Test {
protected:
    void SetUp() override {
        GameObject& eye = engine.createObject("Camera");
        eye.setTag("MainCamera");
        player = eye.addComponent<Camera>();
        limb = &engine.createObject("Limb");
        limb->transform().localPosition = {0.0f, 0.0f, 50.0f};
        bullet = &engine.createObject("Bullet");
        auto* trail = bullet->addComponent<ParticleEmitter>();
        trail->rateOverTime = 600.0f;
        trail->looping = true;
        // Held so that the bullet model is already assigned when the component's hooks run.
        GameObject& rig = engine.createHeld("ActionCamera");
        replay = rig.addComponent<ActionCamera>();
        replay->bulletModel = bullet;
        engine.release(rig);
        engine.step(kFrame);
        replay->lookAt = limb;
        // The shot ends at 49.8, just short of the limb's centre at 50. Nothing plays yet; this
        // only hands over the path.
        replay->trackShot({0.0f, 0.0f, 0.0f}, {0.0f, 0.0f, 49.8f});
    }

    // The fixture adds no camera to the rig, so the one found here comes with the replay
    // component.
    Camera* replayView() const { return replay->gameObject().getComponent<Camera>(); }
    float scale() { return engine.time().timeScale(); }
    // Real seconds, the way the window's frames pass.
    void run(float seconds) { engine.stepSeconds(seconds, kFrame); }
    float replayLength() const { return replay->flightSeconds + replay->holdSeconds; }

    Engine engine;
    Camera* player = nullptr;
    GameObject* limb = nullptr;
    GameObject* bullet = nullptr;
    ActionCamera* replay = nullptr;
};

TEST_F(ActionCameraTest, ReplayRidesTheShotInSlowMotionThenHandsTheViewAndTimeBack) {
    EXPECT_EQ(Camera::drawn(engine), player);
    EXPECT_FALSE(bullet->activeSelf());
    replay->Play();
    EXPECT_TRUE(replay->isPlaying());
    EXPECT_TRUE(ActionCamera::anyPlaying(engine));
    EXPECT_FLOAT_EQ(scale(), replay->slowMotionScale);
    EXPECT_EQ(Camera::drawn(engine), replayView());
    EXPECT_EQ(Camera::main(engine), player) << "the player's camera still aims";
    EXPECT_TRUE(engine.service<engine::Gui>().overlayHidden());

    float lastGap = 1e9f;
    // Four steps of a fifth of the flight each, so every sample is taken while the bullet is still
    // under way.
    for (int part = 1; part <= 4; ++part) {
        run(replay->flightSeconds / 5.0f);
        const glm::vec3 camera = replay->transform().position();
        const float gap = limb->transform().position().z - camera.z;
        EXPECT_LT(gap, lastGap) << "closing in, part " << part;
        EXPECT_LT(camera.z, bullet->transform().position().z) << "behind the bullet";
        EXPECT_GT(glm::dot(replay->transform().forward(), glm::vec3(0, 0, 1)), 0.7f);
        lastGap = gap;
    }
    EXPECT_GT(bullet->getComponent<ParticleEmitter>()->liveCount(), 0) << "the bullet leaves a trail";

    // The last fifth of the flight plus half the hold lands in the middle of the hold, when the
    // bullet is gone but time is still slow.
    run(replay->flightSeconds / 5.0f + replay->holdSeconds / 2.0f);
    EXPECT_FALSE(bullet->activeSelf());
    const glm::vec3 toLimb = glm::normalize(limb->transform().position() - replay->transform().position());
    EXPECT_GT(glm::dot(replay->transform().forward(), toLimb), 0.999f) << "holds on the target";
    EXPECT_FLOAT_EQ(scale(), replay->slowMotionScale);

    // The extra 0.05 is three frames of slack, so rounding in the step count cannot leave the
    // replay one frame short.
    run(replay->holdSeconds / 2.0f + 0.05f);
    EXPECT_FALSE(replay->isPlaying());
    EXPECT_FLOAT_EQ(scale(), 1.0f);
    EXPECT_EQ(Camera::drawn(engine), player);
    EXPECT_FALSE(engine.service<engine::Gui>().overlayHidden());
}

TEST_F(ActionCameraTest, APauseFreezesTheReplayAndAResumeGetsSlowMotionBack) {
    replay->Play();
    run(0.2f);
    engine.time().setTimeScale(0.0f);
    // Twice the full length in real time would finish a replay that ignored the pause.
    run(replayLength() * 2.0f);
    EXPECT_TRUE(replay->isPlaying()) << "the replay waits for the pause";
    EXPECT_EQ(scale(), 0.0f);
    engine.time().setTimeScale(1.0f);
    // The resume wrote 1 over the slow scale; one frame is enough for the replay to put its own
    // back.
    run(kFrame);
    EXPECT_FLOAT_EQ(scale(), replay->slowMotionScale);
    run(replayLength());
    EXPECT_FALSE(replay->isPlaying());
    EXPECT_FLOAT_EQ(scale(), 1.0f);
}

TEST_F(ActionCameraTest, AReplayStartedWhilePausedNeverUnpauses) {
    engine.time().setTimeScale(0.0f);
    replay->Play();
    run(replayLength() * 2.0f);
    EXPECT_EQ(scale(), 0.0f);
    EXPECT_TRUE(replay->isPlaying());
    // Cleaning up must not write a running scale over the pause either.
    engine.destroy(replay->gameObject());
    EXPECT_EQ(scale(), 0.0f);
}

TEST_F(ActionCameraTest, UnloadingDuringTheReplayUndoesTheSlowMotion) {
    // A scale other than 1 tells restoring the earlier value apart from simply resetting it.
    engine.time().setTimeScale(0.5f);
    replay->Play();
    EXPECT_FLOAT_EQ(scale(), replay->slowMotionScale);
    run(0.3f);
    engine.destroy(replay->gameObject());
    EXPECT_FLOAT_EQ(scale(), 0.5f);
    EXPECT_FALSE(engine.service<engine::Gui>().overlayHidden());
    EXPECT_EQ(Camera::drawn(engine), player);
    EXPECT_FALSE(ActionCamera::anyPlaying(engine));
}

}  // namespace
}  // namespace engine
