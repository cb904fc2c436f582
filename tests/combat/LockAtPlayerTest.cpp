/*
 * Checks that a LockAtPlayer turns its object towards the active main camera, and when it stops
 * doing so. The tests place a watcher, step a few frames and measure how squarely it faces the
 * camera. Died and LevelEnd are static flags, so setting one affects every watcher at once.
 */
#include <gtest/gtest.h>

#include "combat/CombatFixture.h"
#include "combat/LockAtPlayer.h"
#include "level/LevelManager.h"

namespace {

class LockAtPlayerTest : public CombatFixture {
protected:
    void SetUp() override {
        CombatFixture::SetUp();
        camera = &make("Camera", nullptr, "MainCamera");
        camera->transform().setPosition({0.0f, 0.0f, 10.0f});
    }

    LockAtPlayer& watcher(const glm::vec3& at) {
        engine::GameObject& character = make("Watcher");
        character.transform().setPosition(at);
        return *character.addComponent<LockAtPlayer>();
    }

    // The cosine of the angle between the forward direction and the target: 1 is straight at it, 0
    // is side on.
    static float facing(LockAtPlayer& w, const engine::GameObject& target) {
        const glm::vec3 toCamera = glm::normalize(target.transform().position() - w.transform().position());
        return glm::dot(w.transform().forward(), toCamera);
    }
    float facing(LockAtPlayer& w) const { return facing(w, *camera); }
    // Turns far enough that a watcher left alone stays below 0.5, while one that is still
    // following comes back to nearly 1.
    static void turnAway(LockAtPlayer& w) {
        w.transform().setRotation(glm::angleAxis(glm::radians(120.0f), glm::vec3(0.0f, 1.0f, 0.0f)));
    }

    engine::GameObject* camera = nullptr;
};

TEST_F(LockAtPlayerTest, FacesTheMainCameraOnEveryPhysicsStep) {
    LockAtPlayer& w = watcher({3.0f, 0.0f, 0.0f});
    // The camera is already found when the component is added, before any frame has run.
    ASSERT_TRUE(w.camra);
    engine.stepFrames(3);
    EXPECT_NEAR(facing(w), 1.0f, 1e-4f);
}

TEST_F(LockAtPlayerTest, FindsACameraShownAfterItWasEnabled) {
    // Hidden before the watcher is made, so the lookup on activation finds nothing and a later one
    // has to.
    camera->setActive(false);
    LockAtPlayer& w = watcher({3.0f, 0.0f, 0.0f});
    turnAway(w);
    engine.stepFrames(3);
    EXPECT_LT(facing(w), 0.5f) << "no camera to face yet";

    camera->setActive(true);
    engine.stepFrames(3);
    EXPECT_NEAR(facing(w), 1.0f, 1e-4f);
}

TEST_F(LockAtPlayerTest, FollowsTheCameraOfTheRigShownInsteadOfAHiddenOne) {
    LockAtPlayer& w = watcher({3.0f, 0.0f, 0.0f});
    engine.stepFrames(3);
    camera->setActive(false);
    engine::GameObject& other = make("OtherCamera", nullptr, "MainCamera");
    // On the opposite side of the watcher, so still facing the hidden camera would fail the check.
    other.transform().setPosition({0.0f, 0.0f, -10.0f});
    engine.stepFrames(3);
    EXPECT_NEAR(facing(w, other), 1.0f, 1e-4f);
}

TEST_F(LockAtPlayerTest, StopsAfterAProtectedDeathUntilOneBecomesActiveAgain) {
    LockAtPlayer& first = watcher({3.0f, 0.0f, 0.0f});
    LockAtPlayer::Died = true;
    turnAway(first);
    engine.stepFrames(3);
    EXPECT_LT(facing(first), 0.5f);

    // Adding a second watcher is enough to clear the shared flag, and the first one resumes
    // without being touched itself.
    watcher({-3.0f, 0.0f, 0.0f});
    EXPECT_FALSE(LockAtPlayer::Died) << "activation clears the flag for all";
    engine.stepFrames(3);
    EXPECT_NEAR(facing(first), 1.0f, 1e-4f);
}

TEST_F(LockAtPlayerTest, StopsWhenTheLevelHasEnded) {
    LockAtPlayer& w = watcher({3.0f, 0.0f, 0.0f});
    LevelManager::LevelEnd = true;
    turnAway(w);
    engine.stepFrames(3);
    EXPECT_LT(facing(w), 0.5f);
}

}  // namespace
