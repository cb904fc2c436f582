/*
 * Drives a sniper rifle rig frame by frame and checks shooting, bolt and reload timing, scope,
 * sway, breath, sound, crosshair and aiming. Input reaches ShooterInput either through the
 * InputRouter, as device events, or straight into TouchInput, and ShooterInput works the ScopeGun;
 * many tests call the gun directly instead. Results are read from two recorders: FakeControls
 * lists what the gun and input tell the level, and TargetZone keeps the bullets that hit. The
 * first engine step starts the components, so gun settings that matter at start must be in place
 * before it.
 */
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "app/ScriptedInput.h"
#include "platform/audio/AudioSystem.h"
#include "platform/core/Engine.h"
#include "platform/input/Gamepad.h"
#include "platform/input/TouchInput.h"
#include "platform/packages/HitReceiver.h"
#include "platform/packages/ScopeControls.h"
#include "platform/packages/ScopeGun.h"
#include "platform/packages/ShooterInput.h"
#include "platform/physics/BoxCollider.h"
#include "platform/prefs/MemoryPrefStore.h"
#include "platform/render/Camera.h"
#include "platform/ui/Button.h"
#include "platform/ui/Gui.h"
#include "platform/ui/Image.h"
#include "platform/ui/InputRouter.h"
#include "platform/ui/Modal.h"
#include "platform/ui/Slider.h"

namespace engine {
namespace {

constexpr float kFrame = 1.0f / 60.0f;

// The level's side of the gun: records every call in order.
class FakeControls : public Component, public ScopeControls, public AmmoDisplay {
    SNIPER_COMPONENT(FakeControls)

public:
    std::vector<std::string> calls;
    bool allowCrossHair = true;

    void ZoomButton() override { calls.push_back("ZoomButton"); }
    void DisableZoomingScopeImage() override { calls.push_back("Disable"); }
    void EnableZoomButton() override { calls.push_back("Enable"); }
    // Not recorded in calls, so asking about the crosshair does not disturb the sequences the
    // tests compare.
    bool crossHairAllowed() const override { return allowCrossHair; }
    void RemainingBullet(int clip, int clipSize) override {
        calls.push_back("Ammo " + std::to_string(clip) + "/" + std::to_string(clipSize));
    }
};

// Stores each hit and its bullet at the same index, so hits[0] and bullets[0] belong to one shot.
// A miss leaves both lists unchanged.
class TargetZone : public HitReceiver {
    SNIPER_COMPONENT(TargetZone)

public:
    std::vector<Bullet> bullets;
    std::vector<RaycastHit> hits;
    void OnHit(const RaycastHit& hit, const Bullet& bullet) override {
        hits.push_back(hit);
        bullets.push_back(bullet);
    }
};

// A rig at the origin carrying the input controller, a raised camera and a
// rifle off to the side, a target 20 m ahead at eye height and the level controls.
class ShootingKitTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Preferences are kept in memory, so each test starts without saved settings and leaves
        // none behind.
        engine.setPrefs(std::make_unique<MemoryPrefStore>());
        controls = engine.createObject("GameController").addComponent<FakeControls>();
        GameObject& rig = engine.createObject("Player");
        GameObject& eye = engine.createObject("Camera", &rig);
        eye.setTag("MainCamera");
        eye.transform().localPosition = {0.0f, 1.6f, 0.0f};
        camera = eye.addComponent<Camera>();
        GameObject& rifle = engine.createObject("Rifle", &rig);
        rifle.transform().localPosition = {0.3f, 1.2f, 0.5f};
        gun = rifle.addComponent<ScopeGun>();
        // Set before the first step, so the gun starts with three rounds. With a fire rate of 0.5
        // s and a bolt time of 1 s, the bolt decides how soon the next shot can follow.
        gun->clipSize = 3;
        gun->fireRate = 0.5f;
        gun->boltTime = 1.0f;
        gun->reloadTime = 2.0f;
        input = rig.addComponent<ShooterInput>();
        input->gun = gun;
        GameObject& target = engine.createObject("Target");
        target.transform().localPosition = {0.0f, 1.6f, 20.0f};
        // The box is 2 m deep and centred at 20 m, so its near face is at 19 m, where shots land.
        target.addComponent<BoxCollider>()->size = glm::vec3(2.0f);
        zone = target.addComponent<TargetZone>();
        // Starting the gun already reports its ammo. The list is cleared afterwards so that tests
        // see only the calls they cause.
        engine.step(kFrame);
        controls->calls.clear();
    }

    // Gives the gun its four sounds. Tests that count plays call this before the first shot.
    void clips() {
        for (const char* name : {"fire", "bolt", "reload", "refused"})
            engine.service<engine::AudioSystem>().addClip(
                std::make_shared<AudioClip>(name, std::vector<float>(100, 0.1f)));
        gun->fireSound = engine.service<engine::AudioSystem>().clip("fire");
        gun->boltSound = engine.service<engine::AudioSystem>().clip("bolt");
        gun->reloadSound = engine.service<engine::AudioSystem>().clip("reload");
        gun->refusedSound = engine.service<engine::AudioSystem>().clip("refused");
    }
    void advance(float seconds) { engine.stepSeconds(seconds, kFrame); }
    // One frame whose input is fed in the poll phase, as a backend does.
    void frameWith(const std::function<void(TouchInput&)>& feed, float seconds = kFrame) {
        engine.hooks().pollInput = [&] { feed(engine.service<engine::TouchInput>()); };
        engine.step(seconds);
        // The hook refers to the local feed, so it has to be removed before this function returns.
        engine.hooks().pollInput = nullptr;
    }
    // One frame of device events through the router, as the window sends them.
    void devices(const std::function<void(InputRouter&)>& feed) {
        engine.hooks().pollInput = [&] { feed(engine.service<engine::InputRouter>()); };
        engine.step(kFrame);
        engine.hooks().pollInput = nullptr;
    }

    Engine engine;
    // These point at components on objects created in the engine, and are valid only while those
    // objects exist.
    FakeControls* controls = nullptr;
    Camera* camera = nullptr;
    ScopeGun* gun = nullptr;
    ShooterInput* input = nullptr;
    TargetZone* zone = nullptr;
};

TEST_F(ShootingKitTest, ShotCarriesTheGunsBulletFromTheCameraToTheReceiver) {
    ASSERT_TRUE(gun->Shoot());
    ASSERT_EQ(zone->bullets.size(), 1u);
    const Bullet& bullet = zone->bullets[0];
    // The fixture sets neither damage nor force, so these are the gun's own defaults.
    EXPECT_EQ(bullet.Damage, 35);
    EXPECT_EQ(bullet.HitForce, 300);
    EXPECT_EQ(bullet.pointShoot, glm::vec3(0.0f, 1.6f, 0.0f)) << "from the camera, not the barrel";
    EXPECT_NEAR(bullet.forward().z, 1.0f, 1e-5f);
    EXPECT_NEAR(zone->hits[0].point.z, 19.0f, 1e-3f);
    EXPECT_EQ(gun->clip(), 2);
    // The reported number is one less than the rounds in the clip: two are left here and the
    // display is told 1. An empty clip is therefore reported as -1.
    EXPECT_EQ(controls->calls, (std::vector<std::string>{"Ammo 1/3"}));

    advance(1.1f);
    // One radian is about 57 degrees, far outside a target 2 m wide at 20 m.
    engine.find("Player")->transform().localRotation = glm::angleAxis(1.0f, glm::vec3(0.0f, 1.0f, 0.0f));
    ASSERT_TRUE(gun->Shoot());
    EXPECT_EQ(zone->bullets.size(), 1u) << "a shot turned away misses";
    EXPECT_EQ(gun->clip(), 1) << "and still costs a round";
}

TEST_F(ShootingKitTest, AmmoIsReportedWhenTheGunStarts) {
    GameObject& spare = engine.createObject("Spare");
    spare.addComponent<ScopeGun>()->clipSize = 7;
    engine.step(kFrame);
    // The fixture's gun has already started, so only the new one reports, and its full clip of 7
    // shows as 6.
    EXPECT_EQ(controls->calls, (std::vector<std::string>{"Ammo 6/7"}));
}

TEST_F(ShootingKitTest, BoltAndReloadHoldTheGunAndCallTheControlsInOrder) {
    ASSERT_TRUE(gun->Shoot());
    EXPECT_TRUE(gun->bolting());
    advance(0.9f);
    EXPECT_TRUE(gun->bolting()) << "bolt still moving";
    advance(0.2f);
    EXPECT_FALSE(gun->bolting());
    ASSERT_TRUE(gun->Shoot());
    advance(1.1f);
    ASSERT_TRUE(gun->Shoot());
    EXPECT_EQ(gun->clip(), 0);
    EXPECT_TRUE(gun->reloading()) << "an empty clip reloads at once";
    // The reload takes 2 s, so at 1.9 s the clip is still empty and a pull is refused. The next
    // 0.2 s pass the mark and fill it.
    advance(1.9f);
    EXPECT_FALSE(gun->Shoot());
    EXPECT_EQ(gun->clip(), 0);
    advance(0.2f);
    EXPECT_EQ(gun->clip(), 3);
    EXPECT_TRUE(gun->bolting()) << "the bolt is worked after the reload";
    advance(1.0f);
    // Each of the first two shots gives an ammo report and then Enable when the bolt is back. The
    // third empties the clip, so Disable follows it, then the refill's report, and a second
    // Disable and an Enable around the last bolt.
    EXPECT_EQ(controls->calls,
              (std::vector<std::string>{"Ammo 1/3", "Enable", "Ammo 0/3", "Enable", "Ammo -1/3", "Disable",
                                        "Ammo 2/3", "Disable", "Enable"}));
    EXPECT_TRUE(gun->Shoot());
}

TEST_F(ShootingKitTest, FireRateSpacesShotsLongerThanTheBolt) {
    gun->fireRate = 1.5f;
    ASSERT_TRUE(gun->Shoot());
    // The bolt is back after 1 s but the interval lasts 1.5 s, so this pull is kept. It fires by
    // itself before 1.6 s are over.
    advance(1.2f);
    EXPECT_FALSE(gun->bolting());
    EXPECT_FALSE(gun->Shoot());
    EXPECT_EQ(zone->bullets.size(), 1u);
    advance(0.4f);
    EXPECT_EQ(zone->bullets.size(), 2u) << "the early pull fires once the interval has passed";
}

// One pull during the bolt is kept however often the trigger is pulled, and fires when the bolt is
// back; a pull during a reload is refused, and a rig that stops drops what it kept.
TEST_F(ShootingKitTest, APullDuringTheBoltFiresOnceTheBoltIsBack) {
    ASSERT_TRUE(gun->Shoot());
    advance(0.3f);
    for (int pull = 0; pull < 3; ++pull) EXPECT_FALSE(gun->Shoot()) << "the bolt is still moving";
    EXPECT_TRUE(gun->shotKept());
    // This makes 0.9 s since the shot, just short of the 1 s bolt. The next 0.2 s take it past,
    // and the kept pull fires.
    advance(0.6f);
    EXPECT_EQ(zone->bullets.size(), 1u) << "not before the bolt is back";
    advance(0.2f);
    EXPECT_EQ(zone->bullets.size(), 2u);
    EXPECT_EQ(gun->clip(), 1);
    advance(1.5f);
    EXPECT_EQ(zone->bullets.size(), 2u) << "one kept pull, one shot";

    // The third round empties the clip, so the gun goes straight into a reload instead of working
    // the bolt.
    ASSERT_TRUE(gun->Shoot());
    EXPECT_TRUE(gun->reloading());
    EXPECT_FALSE(gun->Shoot());
    EXPECT_FALSE(gun->shotKept()) << "a reload takes no pull";

    // Long enough for the 2 s reload and the 1 s bolt after it, so the next pull fires at once.
    advance(3.2f);
    ASSERT_TRUE(gun->Shoot());
    EXPECT_FALSE(gun->Shoot());
    // Disabling the input component also drops the pull the gun has kept. Of the four bullets
    // counted, three came from the first clip and one from the second.
    input->setEnabled(false);
    advance(1.5f);
    EXPECT_EQ(zone->bullets.size(), 4u) << "a stopped rig's kept pull is dropped";
}

// How far the view is turned off the rig's own heading, in degrees.
float viewOffDegrees(const Camera& camera, const GameObject& rig) {
    // Rounding can push the dot product of two unit vectors slightly past 1, where acos would give
    // NaN, hence the clamp.
    return glm::degrees(std::acos(
        std::clamp(glm::dot(camera.transform().forward(), rig.transform().forward()), -1.0f, 1.0f)));
}

TEST_F(ShootingKitTest, TheScopedAimSwaysInsideItsAmplitudeAndAHeldBreathStillsIt) {
    gun->swayDegrees = 0.5f;
    const GameObject& rig = *engine.find("Player");
    // Steps the engine for the given time and returns the largest sway seen, checking in every
    // frame that the camera is turned by the same angle.
    const auto widest = [&](float seconds) {
        float most = 0.0f;
        for (float t = 0.0f; t < seconds; t += kFrame) {
            engine.step(kFrame);
            const float off = glm::length(gun->swayAngles());
            // Close to 1 a float cosine is coarse: the first value below 1 already means an angle
            // of about 0.02 degrees, so a tighter tolerance would fail on rounding.
            EXPECT_NEAR(viewOffDegrees(*camera, rig), off, 0.02f) << "the view shows the sway";
            most = std::max(most, off);
        }
        return most;
    };
    EXPECT_EQ(widest(1.0f), 0.0f) << "no sway off the scope";
    gun->ToggleScope();
    // Gives the sway a second to build up before it is measured.
    advance(1.0f);
    const float free = widest(6.0f);
    EXPECT_LE(free, 0.5f);
    // The lower bound matters as much as the upper one, since a view that stood still would also
    // stay inside the amplitude.
    EXPECT_GT(free, 0.25f);
    ASSERT_TRUE(gun->Shoot());
    // If the shot missed, the zero vector makes the next check fail instead of reading an element
    // that is not there. No frame is stepped after the shot, so the camera still points as it did
    // when firing.
    const glm::vec3 aimed = zone->bullets.empty() ? glm::vec3(0.0f) : zone->bullets[0].direction;
    EXPECT_NEAR(glm::dot(aimed, camera->transform().forward()), 1.0f, 1e-6f)
        << "the bullet goes where it shows";

    devices([](InputRouter& in) { in.key("Left Shift", true); });
    advance(1.0f);
    EXPECT_TRUE(gun->holdingBreath());
    // The key is down for about 3 s in all, less than the 4 s a full breath lasts, so the breath
    // cannot run out while this is measured. The bound allows ten percent over the held share.
    EXPECT_LE(widest(2.0f), 0.5f * gun->heldSwayShare * 1.1f);
    devices([](InputRouter& in) { in.key("Left Shift", false); });
    advance(1.0f);
    EXPECT_GT(widest(4.0f), 0.25f) << "let go, it sways again";
}

// The sway repeats with the engine's seed, so a scripted or recorded run aims the same way again.
TEST(ScopeGunSway, TheSwayIsTheSameForTheSameSeedAndDiffersForAnother) {
    const auto swayAfterASecond = [](std::uint32_t seed) {
        // Each call builds its own engine and seeds it before the gun exists, so the two runs
        // share nothing but the seed. The sways are compared exactly, without tolerance.
        Engine engine;
        engine.setPrefs(std::make_unique<MemoryPrefStore>());
        engine.random().seed(seed);
        GameObject& eye = engine.createObject("Camera");
        eye.setTag("MainCamera");
        eye.addComponent<Camera>();
        ScopeGun* gun = engine.createObject("Rifle").addComponent<ScopeGun>();
        gun->swayDegrees = 0.5f;
        engine.step(kFrame);
        gun->ToggleScope();
        engine.stepSeconds(1.0f, kFrame);
        return gun->swayAngles();
    };
    EXPECT_EQ(swayAfterASecond(3), swayAfterASecond(3));
    EXPECT_NE(swayAfterASecond(3), swayAfterASecond(4));
}

TEST_F(ShootingKitTest, TheBreathBarDrainsWhileHeldRefillsAndRefusesAHoldUntilASpentBreathIsBack) {
    GameObject& meter = engine.createObject("Breath");
    Image* fill = engine.createObject("Fill", &meter).addComponent<Image>();
    gun->breathMeter = &meter;
    gun->breathFill = fill;
    gun->swayDegrees = 0.4f;
    const auto hold = [&](bool down) { devices([down](InputRouter& in) { in.key("Left Shift", down); }); };
    engine.step(kFrame);
    EXPECT_FALSE(meter.activeSelf()) << "shown only while scoped";
    hold(true);
    advance(1.0f);
    EXPECT_FALSE(gun->holdingBreath()) << "nothing to hold for off the scope";
    EXPECT_FLOAT_EQ(gun->breath(), 1.0f);
    // The key is still down from before, so the breath is held as soon as the scope is up. Two of
    // its four seconds are then used, leaving 0.5.
    gun->ToggleScope();
    advance(2.0f);
    EXPECT_TRUE(meter.activeSelf());
    EXPECT_NEAR(gun->breath(), 0.5f, 0.02f) << "four seconds of breath";
    EXPECT_FLOAT_EQ(fill->fillAmount, gun->breath());
    hold(false);
    // A refill from empty takes 3 s, so 0.75 s adds 0.25 and brings the breath to 0.75.
    advance(0.75f);
    EXPECT_NEAR(gun->breath(), 0.75f, 0.02f) << "three seconds back to full";
    hold(true);
    // At 0.75 the breath lasts 3 s, so it is spent with about half a second to go. The key stays
    // down, yet the refill has already begun.
    advance(3.5f);
    EXPECT_TRUE(gun->breathSpent());
    EXPECT_FALSE(gun->holdingBreath());
    EXPECT_EQ(fill->color, gun->spentBreathColor);
    hold(false);
    hold(true);
    advance(1.0f);
    EXPECT_FALSE(gun->holdingBreath()) << "a spent breath is not held again";
    // About 1.5 s of the 3 s refill have passed since the breath was spent, so it stands near 0.5.
    EXPECT_GT(gun->breath(), 0.3f) << "though it refills meanwhile";
    // The refill completes on the way, and because the key is still down the gun goes back to
    // holding without a new press.
    advance(2.2f);
    EXPECT_FALSE(gun->breathSpent());
    EXPECT_TRUE(gun->holdingBreath()) << "whole again, it holds";
    EXPECT_EQ(fill->color, gun->breathColor);
}

TEST_F(ShootingKitTest, TheBreathIsHeldByItsKeyTheGamepadsLeftStickOrTheOnScreenButton) {
    gun->swayDegrees = 0.4f;
    gun->ToggleScope();
    Button* onScreen = engine.createObject("HoldBreathButton").addComponent<Button>();
    input->holdBreathButton = onScreen;
    // The key and the stick go through the router as device events, while the on-screen button is
    // set pressed directly. Each entry steps one frame itself.
    const std::pair<std::string, std::function<void(bool)>> inputs[] = {
        {"key", [&](bool down) { devices([down](InputRouter& in) { in.key("Left Shift", down); }); }},
        {"pad",
         [&](bool down) { devices([down](InputRouter& in) { in.padButton(PadButton::LeftStick, down); }); }},
        {"button", [&](bool down) {
             onScreen->pressed = down;
             engine.step(kFrame);
         }}};
    for (const auto& [name, press] : inputs) {
        press(true);
        // With the frame inside press this gives the input two frames to reach the gun, so the
        // result does not hang on the order of updates within one frame.
        engine.step(kFrame);
        EXPECT_TRUE(gun->holdingBreath()) << name;
        press(false);
        engine.step(kFrame);
        EXPECT_FALSE(gun->holdingBreath()) << name;
    }
}

TEST_F(ShootingKitTest, ABulletLosesDamageBeyondTheGunsRangeDownToItsFloor) {
    gun->damage = 100;
    gun->falloffRange = 10.0f;
    gun->falloffFloor = 0.5f;
    struct Case {
        float distance;
        int damage;
    };
    // Full damage holds up to 10 m. From there it falls by 5 a metre with these settings, so 15 m
    // gives 75, and at 20 m it meets the floor of 50 and stays there.
    for (const Case c :
         {Case{5.0f, 100}, Case{10.0f, 100}, Case{15.0f, 75}, Case{20.0f, 50}, Case{400.0f, 50}})
        EXPECT_EQ(gun->damageAt(c.distance), c.damage) << c.distance;
    ASSERT_TRUE(gun->Shoot());
    ASSERT_EQ(zone->bullets.size(), 1u);
    // Nine metres past the range cost 45 of the 100.
    EXPECT_EQ(zone->bullets[0].Damage, 55) << "the target's face is 19 m away";
}

TEST_F(ShootingKitTest, ReloadRefusesAFullClipAndRefillsAPartOne) {
    EXPECT_FALSE(gun->Reload());
    ASSERT_TRUE(gun->Shoot());
    EXPECT_FALSE(gun->Reload()) << "not while the bolt moves";
    // Waits out the bolt, which would refuse the reload just as a full clip does.
    advance(1.1f);
    EXPECT_TRUE(gun->Reload());
    advance(2.1f);
    EXPECT_EQ(gun->clip(), 3);
}

TEST_F(ShootingKitTest, CameraFieldOfViewFollowsTheScope) {
    gun->ToggleScope();
    EXPECT_FLOAT_EQ(camera->fieldOfView, 30.0f) << "the scope opens at its first magnified step";
    gun->ToggleScope();
    // The level is set while unscoped. It does not change the view yet, but is the one the scope
    // opens at next: 12 degrees for level 2, against 30 for level 1 and 8 for level 3.
    input->ZoomSlider(2);
    EXPECT_FLOAT_EQ(camera->fieldOfView, 60.0f) << "unscoped shows the naked eye's view";
    gun->ToggleScope();
    EXPECT_FLOAT_EQ(camera->fieldOfView, 12.0f);
    input->ZoomSlider(3);
    EXPECT_FLOAT_EQ(camera->fieldOfView, 8.0f);
    // The third shot empties the clip and starts the reload that closes the scope.
    for (int shot = 0; shot < 3; ++shot) {
        ASSERT_TRUE(gun->Shoot());
        advance(1.1f);
    }
    EXPECT_FALSE(gun->scoped()) << "a reload takes the eye off the scope";
    EXPECT_FLOAT_EQ(camera->fieldOfView, 60.0f);
}

TEST_F(ShootingKitTest, SoundSwitchDecidesWhetherTheGunIsHeard) {
    clips();
    for (int soundSwitch : {0, 1}) {
        engine.prefs().setInt("PlayerState", soundSwitch);
        engine.service<engine::AudioSystem>().clearEvents();
        for (int shot = 0; shot < 3; ++shot) {
            ASSERT_TRUE(gun->Shoot());
            // Covers the 2 s reload and the 1 s bolt after it, so each pass ends with a full clip
            // and the next one starts afresh.
            advance(3.2f);
        }
        // A stored 0 means the gun is heard and 1 means it is silent. Three shots give three bolt
        // sounds, two between the shots and one after the reload, and a single reload sound.
        const int expected = soundSwitch == 0 ? 1 : 0;
        EXPECT_EQ(engine.service<engine::AudioSystem>().playCount("fire"), 3 * expected) << soundSwitch;
        EXPECT_EQ(engine.service<engine::AudioSystem>().playCount("bolt"), 3 * expected) << soundSwitch;
        EXPECT_EQ(engine.service<engine::AudioSystem>().playCount("reload"), expected) << soundSwitch;
    }
}

// A pull while the gun reloads is refused out loud, once however long the trigger is held, and again for
// the next pull.
TEST_F(ShootingKitTest, APullDuringTheReloadIsHeardRefused) {
    clips();
    engine::AudioSystem& audio = engine.service<engine::AudioSystem>();
    for (int shot = 0; shot < 3; ++shot) {
        ASSERT_TRUE(gun->Shoot());
        advance(1.1f);
    }
    ASSERT_TRUE(gun->reloading());
    audio.clearEvents();
    // The pulls come in consecutive frames, which the gun takes as one held trigger.
    for (int frame = 0; frame < 10; ++frame) {
        EXPECT_FALSE(gun->Shoot());
        advance(kFrame);
    }
    EXPECT_EQ(audio.playCount("refused"), 1) << "a trigger held through ten frames is one refusal";
    // A pause without a pull makes the next one count as new. About 1.8 s of the 2 s reload have
    // passed by then, so the gun is still refusing.
    advance(0.5f);
    EXPECT_FALSE(gun->Shoot());
    EXPECT_EQ(audio.playCount("refused"), 2);
    EXPECT_EQ(audio.playCount("fire"), 0);
}

TEST_F(ShootingKitTest, CrossHairOnlyWhenAllowedUnzoomedAndNoPanelIsOpen) {
    struct Case {
        bool allowed, scoped, panelOpen, drawn;
    };
    engine::GameObject& panel = engine.createObject("Panel");
    panel.addComponent<engine::Modal>();
    for (const Case c : {Case{true, false, false, true}, Case{false, false, false, false},
                         Case{true, true, false, false}, Case{true, false, true, false}}) {
        controls->allowCrossHair = c.allowed;
        // ToggleScope flips the state, so it is called only when the case needs the other one.
        if (gun->scoped() != c.scoped) gun->ToggleScope();
        panel.setActive(c.panelOpen);
        engine.step(kFrame);
        const auto& textures = engine.service<engine::Gui>().textures();
        ASSERT_EQ(textures.size(), c.drawn ? 1u : 0u) << c.allowed << c.scoped << c.panelOpen;
        // Nothing was drawn, so there is no first texture to look at.
        if (!c.drawn) continue;
        EXPECT_EQ(textures[0].sprite, "crosshair");
        EXPECT_FLOAT_EQ(textures[0].rect.x + textures[0].rect.width / 2,
                        engine.service<engine::Gui>().screenWidth() / 2.0f);
        EXPECT_FLOAT_EQ(textures[0].rect.y + textures[0].rect.height / 2,
                        engine.service<engine::Gui>().screenHeight() / 2.0f);
    }
}

// The gun keeps the controls it found; it must notice them leaving and their successor arriving.
TEST_F(ShootingKitTest, CrossHairFollowsTheLevelControlsThatAreThere) {
    // Steps one frame first, so the count belongs to the state set just before the call.
    const auto drawn = [&] {
        engine.step(kFrame);
        return engine.service<engine::Gui>().textures().size();
    };
    ASSERT_EQ(drawn(), 1u);
    controls->gameObject().setActive(false);
    EXPECT_EQ(drawn(), 0u) << "inactive controls allow nothing";
    // Created while the first controls are inactive, which leaves this one as the active set the
    // gun has to find.
    FakeControls* forbidding = engine.createObject("OtherController").addComponent<FakeControls>();
    forbidding->allowCrossHair = false;
    EXPECT_EQ(drawn(), 0u) << "the active controls forbid it";
    forbidding->allowCrossHair = true;
    EXPECT_EQ(drawn(), 1u);
    engine.destroy(forbidding->gameObject());
    EXPECT_EQ(drawn(), 0u) << "destroyed controls allow nothing";
    controls->allowCrossHair = true;
    controls->gameObject().setActive(true);
    EXPECT_EQ(drawn(), 1u) << "the first controls are found again";
}

TEST_F(ShootingKitTest, HeldFire1ShootsAtTheFireRate) {
    gun->clipSize = 10;
    gun->boltTime = 0.2f;
    // The clip still holds the three rounds it started with, so the gun takes the reload although
    // clipSize has changed.
    ASSERT_TRUE(gun->Reload()) << "the larger clip is filled";
    advance(2.5f);
    engine.service<engine::TouchInput>().setButton("Fire1", true);
    // With the bolt at 0.2 s the fire rate of 0.5 s sets the pace: shots at 0, 0.5, 1.0 and 1.5 s
    // make four within 1.9 s.
    advance(1.9f);
    EXPECT_EQ(zone->bullets.size(), 4u);
}

TEST_F(ShootingKitTest, Fire2PressTogglesTheScopeAndTellsTheControls) {
    frameWith([](TouchInput& keys) { keys.setButton("Fire2", true); });
    engine.step(kFrame);
    EXPECT_TRUE(gun->scoped()) << "holding is one press";
    // The button has to be released before a second press can count, and the release itself
    // toggles nothing.
    frameWith([](TouchInput& keys) { keys.setButton("Fire2", false); });
    frameWith([](TouchInput& keys) { keys.setButton("Fire2", true); });
    EXPECT_FALSE(gun->scoped());
    EXPECT_EQ(controls->calls, (std::vector<std::string>{"ZoomButton", "ZoomButton"}));
}

TEST_F(ShootingKitTest, EachWheelNotchIsOneZoomStepInsideTheGunsLevels) {
    struct Case {
        std::vector<float> notches;
        int level;
    };
    // Levels stay within 0 and 3, so ten notches stop at 3 and one notch down from 0 stays at 0.
    // Each value arrives in a frame of its own, so two halves make a step only because the
    // fraction is carried over.
    for (const Case& c : {Case{{2.0f}, 2}, Case{{10.0f}, 3}, Case{{3.0f, -1.0f}, 2}, Case{{-1.0f}, 0},
                          Case{{0.5f, 0.5f}, 1}, Case{{0.4f}, 0}}) {
        input->ZoomSlider(0);
        for (float notches : c.notches) devices([notches](InputRouter& in) { in.wheel(notches); });
        EXPECT_EQ(input->rememberedZoom(), c.level);
        EXPECT_EQ(gun->zoomLevel(), c.level);
    }
}

TEST_F(ShootingKitTest, TheZoomSliderShowsTheGunsZoomWhateverChangedIt) {
    Slider* slider = engine.createObject("Zoom").addComponent<Slider>();
    input->zoomSlider = slider;
    devices([](InputRouter& in) { in.wheel(3.0f); });
    EXPECT_FLOAT_EQ(slider->maxValue, 3.0f) << "the slider spans the gun's steps";
    EXPECT_FLOAT_EQ(slider->value(), 3.0f);
    input->ZoomSlider(1);
    // The slider takes over the gun's level during a step, so a change made between frames shows
    // after the next one.
    engine.step(kFrame);
    EXPECT_FLOAT_EQ(slider->value(), 1.0f);
}

TEST_F(ShootingKitTest, MouseCountsTurnTheRigSlowerWhenZoomed) {
    devices([](InputRouter& in) { in.mouseMotion({100.0f, -50.0f}, {}); });
    // No AimSensitivity is stored here, so a count turns by the plain sensitivity.
    const float perCount = input->sensitivity;
    EXPECT_NEAR(input->yaw(), 100.0f * perCount, 1e-4f);
    EXPECT_NEAR(input->pitch(), -50.0f * perCount, 1e-4f) << "mouse up looks up";
    EXPECT_GT(camera->transform().forward().y, 0.0f);
    gun->ToggleScope();
    input->ZoomSlider(2);
    const float yaw = input->yaw();
    devices([](InputRouter& in) { in.mouseMotion({100.0f, 0.0f}, {}); });
    // These are half the fields of view, 12 degrees at level 2 and 60 for the naked eye. The ratio
    // is about 0.18, so the same hand movement turns the rig less than a fifth as far.
    const float ratio = std::tan(glm::radians(6.0f)) / std::tan(glm::radians(30.0f));
    EXPECT_NEAR(input->yaw() - yaw, 100.0f * perCount * ratio, 1e-4f)
        << "the reticle crosses the same share of the scope per count";
}

TEST_F(ShootingKitTest, ASweepAcrossTheWindowTurnsAtLeastSixtyDegreesAndThePlayersSettingScalesIt) {
    struct Case {
        int percent;  // absent from the profile when negative
        float sweepDegrees;
    };
    // The setting is a percentage of 0.07 degrees a count, kept between 10 and 400. Over 1280
    // counts the default gives 89.6 degrees and 50 percent gives 44.8, while 0 acts like 10
    // percent and 100000 like 400.
    for (const Case& c : {Case{-1, 1280.0f * 0.07f}, Case{50, 640.0f * 0.07f}, Case{200, 2560.0f * 0.07f},
                          Case{0, 128.0f * 0.07f}, Case{100000, 5120.0f * 0.07f}}) {
        // The case without a setting must come first, because a stored value stays for the cases
        // after it.
        if (c.percent >= 0) engine.prefs().setInt("AimSensitivity", c.percent);
        EXPECT_NEAR(input->degreesPerCount() * 1280.0f, c.sweepDegrees, 1e-3f) << c.percent;
    }
    engine.prefs().deleteKey("AimSensitivity");
    EXPECT_GE(input->degreesPerCount() * 1280.0f, 60.0f);
}

TEST_F(ShootingKitTest, TheViewStaysInsideTheRigsLookRange) {
    input->lookYawRange = 30.0f;
    input->lookPitchUp = 10.0f;
    input->lookPitchDown = 20.0f;
    // At 0.07 degrees a count this asks for 350 degrees each way, so both angles end at their
    // limits. Positive pitch looks down, which is why it stops at lookPitchDown.
    devices([](InputRouter& in) { in.mouseMotion({5000.0f, 5000.0f}, {}); });
    EXPECT_NEAR(input->yaw(), 30.0f, 1e-4f);
    EXPECT_NEAR(input->pitch(), 20.0f, 1e-4f);
    devices([](InputRouter& in) { in.mouseMotion({-10000.0f, -10000.0f}, {}); });
    EXPECT_NEAR(input->yaw(), -30.0f, 1e-4f);
    EXPECT_NEAR(input->pitch(), -10.0f, 1e-4f);
}

TEST_F(ShootingKitTest, AClickShorterThanAFrameStillFiresOnce) {
    // Press and release arrive in the same poll, so by the time the frame updates the button is
    // already up and only the remembered press can fire.
    devices([](InputRouter& in) {
        in.mouseButton(MouseButton::Left, true, {});
        in.mouseButton(MouseButton::Left, false, {});
    });
    EXPECT_EQ(zone->bullets.size(), 1u);
    // Long enough for the bolt to come back, which shows that the click left no kept pull behind.
    advance(2.0f);
    EXPECT_EQ(zone->bullets.size(), 1u);
}

TEST_F(ShootingKitTest, APausedRigNeitherShootsNorAsksForTheMouse) {
    // The mouse is captured while the game runs, so its release further down is caused by the
    // pause.
    engine.step(kFrame);
    EXPECT_TRUE(engine.service<engine::InputRouter>().captured());
    engine.time().setTimeScale(0.0f);
    devices([](InputRouter& in) { in.mouseButton(MouseButton::Left, true, {}); });
    // Covers the direct call as well as the mouse button, since both have to be ignored while time
    // stands still.
    input->Fire();
    engine.step(kFrame);
    EXPECT_TRUE(zone->bullets.empty());
    EXPECT_FALSE(engine.service<engine::InputRouter>().captured());
}

TEST_F(ShootingKitTest, RKeyReloads) {
    ASSERT_TRUE(gun->Shoot());
    // A reload is refused while the bolt moves, so the key is pressed only after it is back.
    advance(1.1f);
    frameWith([](TouchInput& in) { in.setKey("R", true); });
    EXPECT_TRUE(gun->reloading());
}

TEST_F(ShootingKitTest, ScriptedAimAndFireHitsATargetOffTheAxis) {
    // The rig stands under a turned parent and the camera sits off its pivot.
    GameObject& base = engine.createObject("Base");
    // With the parent turned by 70 degrees and the camera beside the rig's pivot, aiming from the
    // rig's position or in its local axes would point the wrong way.
    base.transform().localRotation = glm::angleAxis(glm::radians(70.0f), glm::vec3(0.0f, 1.0f, 0.0f));
    engine.find("Player")->setParent(&base);
    camera->transform().localPosition = {1.5f, 1.6f, -1.0f};
    GameObject& far = engine.createObject("Far");
    far.transform().localPosition = {-30.0f, 12.0f, 45.0f};
    // The box is 0.1 m wide at about 55 m, so an aim off by more than roughly 0.05 degrees can
    // miss it.
    far.addComponent<BoxCollider>()->size = glm::vec3(0.1f);
    auto* farZone = far.addComponent<TargetZone>();
    ScriptedInput script(engine, InputScript::parse("aim Far\nfire", "aim.txt"));
    engine.stepFrames(3);
    ASSERT_FALSE(script.failed()) << script.failure();
    EXPECT_EQ(farZone->bullets.size(), 1u);
    // The fixture's own target must stay untouched, so the one shot went only to the object the
    // script named.
    EXPECT_TRUE(zone->bullets.empty());
}

}  // namespace
}  // namespace engine
