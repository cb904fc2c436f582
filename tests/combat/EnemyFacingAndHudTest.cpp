/*
 * Checks the small components that turn enemies and cameras towards something, and those that show
 * the chosen gun model and the ammunition count. The facing tests move or remove the watched
 * object, step the engine and compare the resulting pose. The display tests call the component or
 * activate its object and read the result at once, since these react without a frame. Session
 * status and profile gun are set before activation, which is when the gun script reads them.
 */
#include <gtest/gtest.h>

#include "combat/ActivateGunScipt.h"
#include "combat/EnemyTestWorld.h"
#include "combat/LookAtBullet.h"
#include "combat/LookAtEnemey.h"
#include "combat/UpdateBullet.h"
#include "combat/ZombieLookAtPlayer.h"
#include "platform/ui/Text.h"
#include "profile/GameManager.h"
#include "profile/PlayerPrefManager.h"

namespace {

class EnemyFacingTest : public EnemyTestWorld {};

TEST_F(EnemyFacingTest, ZombieTurnsToTheMainCameraAndLooksItUpAgainWhenMissing) {
    engine::GameObject& zombie = make("Zombie", {0.0f, 0.0f, 0.0f});
    auto* look = zombie.addComponent<ZombieLookAtPlayer>();
    // These frames run without a main camera, so the component has to survive a failed lookup and
    // try again later.
    engine.stepFrames(3);
    EXPECT_FALSE(look->camra);

    engine::GameObject& camera = make("Camera", {-4.0f, 3.0f, 2.0f}, "MainCamera");
    engine.stepSeconds(0.1f);
    ASSERT_EQ(look->camra.get(), &camera);
    EXPECT_NEAR(facing(zombie, camera.transform().position()), 1.0f, 1e-5f);

    // Moving the camera after it was found shows that the zombie keeps turning and does not aim
    // just once.
    camera.transform().setPosition({5.0f, 0.0f, -5.0f});
    engine.stepSeconds(0.1f);
    EXPECT_NEAR(facing(zombie, camera.transform().position()), 1.0f, 1e-5f);
}

TEST_F(EnemyFacingTest, CameraFollowsTheZombieOrTheProtectedCharacterAtAFixedOffset) {
    engine::GameObject& zombie = make("Walker", {3.0f, 0.0f, -1.0f}, "Zombie");
    engine::GameObject& victim = make("Victim", {-6.0f, 0.0f, 4.0f}, "target");
    for (const bool failed : {false, true}) {
        SCOPED_TRACE(failed ? "failed" : "playing");
        engine::GameObject& camera = engine.createHeld("Watcher");
        auto* look = camera.addComponent<LookAtEnemey>();
        // The flag is set while the object is still held, so it is in place before the component
        // picks whom to watch.
        look->isfailed = failed;
        engine.release(camera);
        engine.stepFrames(1);

        engine::GameObject& watched = failed ? victim : zombie;
        ASSERT_EQ(look->zombie.get(), &watched);
        watched.transform().translate({1.0f, 0.0f, 1.0f});
        engine.stepFrames(1);
        const glm::vec3 centre = watched.transform().position();
        // The zombie moves from (3, 0, -1) to (4, 0, 0), which puts the camera at (6, 2, 2). One
        // frame after the move is enough, so the offset is applied without smoothing.
        EXPECT_EQ(camera.transform().position(), centre + glm::vec3(2.0f));
        EXPECT_NEAR(facing(camera, centre), 1.0f, 1e-5f);
        engine.destroy(camera);
    }
}

TEST_F(EnemyFacingTest, BulletCameraFacesItsTargetAndStaysStillWithoutOne) {
    engine::GameObject& point = make("Point", {2.0f, 5.0f, 9.0f});
    engine::GameObject& viewer = make("Viewer", {0.0f, 1.0f, 0.0f});
    auto* look = viewer.addComponent<LookAtBullet>();
    look->target = &point;
    engine.stepFrames(1);
    EXPECT_NEAR(facing(viewer, point.transform().position()), 1.0f, 1e-5f);

    const glm::quat before = viewer.transform().rotation();
    // Destroying the point empties the component's reference, and the viewer must then keep its
    // last rotation exactly.
    engine.destroy(point);
    engine.stepFrames(2);
    EXPECT_EQ(viewer.transform().rotation(), before);
}

class EnemyHudTest : public EnemyTestWorld {
protected:
    // Models 0..2; model 2 starts shown, the others hidden.
    ActivateGunScipt& gunRack(int gunNumber) {
        engine::GameObject& rack = engine.createHeld("Rack");
        // The rack is inactive before the script is added and released, so the test decides when
        // the first activation happens. The models are separate objects, so their own flags do not
        // depend on the rack.
        rack.setActive(false);
        auto* script = rack.addComponent<ActivateGunScipt>();
        script->GunNumber = gunNumber;
        for (int i = 0; i < 3; ++i) {
            engine::GameObject& model = make("Gun" + std::to_string(i));
            model.setActive(i == 2);
            script->guns.emplace_back(&model);
        }
        engine.release(rack);
        return *script;
    }
    std::vector<bool> shown(const ActivateGunScipt& script) const {
        std::vector<bool> on;
        for (const engine::Ref<engine::GameObject>& model : script.guns) on.push_back(model->activeSelf());
        return on;
    }
};

TEST_F(EnemyHudTest, ShowsTheChosenGunModelByEntryMode) {
    struct Case {
        const char* what;
        int session;
        int profileGun;
        int gunNumber;
        std::vector<bool> expected;
    };
    // Session 1 takes the profile's gun and session 0 the scene's number. With three models the
    // valid indices are 0 to 2, so 3 and -1 change nothing. Model 2 is shown from the start and
    // stays on in every row, because the script only switches models on.
    const std::vector<Case> cases = {
        {"from the level selection: the profile's gun", 1, 1, 0, {false, true, true}},
        {"opened by itself: the scene's number", 0, 1, 0, {true, false, true}},
        {"index past the list shows nothing", 0, 0, 3, {false, false, true}},
        {"negative profile gun shows nothing", 1, -1, 0, {false, false, true}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        GameManager::Instance().SessionStatus = c.session;
        PlayerPrefManager::SetCurrentGun(c.profileGun);
        ActivateGunScipt& script = gunRack(c.gunNumber);
        EXPECT_EQ(shown(script), (std::vector<bool>{false, false, true})) << "nothing before it is active";
        script.gameObject().setActive(true);
        EXPECT_EQ(shown(script), c.expected);
    }
}

TEST_F(EnemyHudTest, EachActivationShowsTheCurrentChoice) {
    GameManager::Instance().SessionStatus = 1;
    PlayerPrefManager::SetCurrentGun(0);
    ActivateGunScipt& script = gunRack(0);
    script.gameObject().setActive(true);
    // The rack has to go inactive first, because the choice is read again only when it becomes
    // active.
    script.gameObject().setActive(false);
    PlayerPrefManager::SetCurrentGun(1);
    script.gameObject().setActive(true);
    EXPECT_EQ(shown(script), (std::vector<bool>{true, true, true})) << "earlier models are left as they are";
}

TEST_F(EnemyHudTest, AmmoLabelShowsOneMoreThanTheRoundsLeft) {
    engine::GameObject& label = make("Ammo");
    auto* text = label.addComponent<engine::Text>();
    auto* ammo = label.addComponent<UpdateBullet>();
    ASSERT_EQ(UpdateBullet::instence.get(), ammo);
    engine::AmmoDisplay& display = *UpdateBullet::instence;

    // The label shows the clip value plus one, so 4 of 5 reads as full and -1 is the value that
    // reads as empty.
    const struct {
        int clip, size;
        const char* shown;
    } cases[] = {{4, 5, "5 / 5"}, {0, 5, "1 / 5"}, {-1, 5, "0 / 5"}, {29, 30, "30 / 30"}};
    for (const auto& c : cases) {
        display.RemainingBullet(c.clip, c.size);
        EXPECT_EQ(text->text, c.shown);
    }
}

TEST_F(EnemyHudTest, OnlyTheFirstLabelIsTheInstanceAndALabelWithoutTextIgnoresUpdates) {
    engine::GameObject& bare = make("Bare");
    auto* first = bare.addComponent<UpdateBullet>();
    engine::GameObject& other = make("Other");
    other.addComponent<engine::Text>()->text = "untouched";
    other.addComponent<UpdateBullet>();
    engine.stepFrames(1);

    // The first label keeps the instance although it has no text. The update must then be dropped
    // and not passed on to the second label.
    ASSERT_EQ(UpdateBullet::instence.get(), first);
    first->RemainingBullet(3, 5);
    EXPECT_EQ(other.getComponent<engine::Text>()->text, "untouched");
}

}  // namespace
