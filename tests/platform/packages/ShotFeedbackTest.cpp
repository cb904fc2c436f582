/*
 * Checks what a shot leaves behind: muzzle flash, view kick, impact particles, holes, sounds and
 * hit markers. The fixture writes small prefab files to a temporary folder, loads them through the
 * engine and hands them to the gun, then places a receiver or a plain collider in each direction
 * of interest. A test aims and fires through one helper, which waits until the gun is ready and
 * empties the audio log, and then reads root objects by name, drawn sprites, decals and one-shot
 * sounds. Markers need a further frame before they can be read.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "platform/audio/AudioSystem.h"
#include "platform/core/Engine.h"
#include "platform/core/SceneLoader.h"
#include "platform/packages/HitReceiver.h"
#include "platform/packages/ScopeGun.h"
#include "platform/particles/ParticleEmitter.h"
#include "platform/physics/BoxCollider.h"
#include "platform/prefs/MemoryPrefStore.h"
#include "platform/render/Camera.h"
#include "platform/render/Decal.h"
#include "platform/render/DecalSystem.h"
#include "platform/ui/Gui.h"
#include "support/TempDir.h"

namespace engine {
namespace {

constexpr float kFrame = 1.0f / 60.0f;

// Leaves headZone() as inherited, so a hit here is confirmed with the ordinary sound and marker.
class BodyZone : public HitReceiver {
    SNIPER_COMPONENT(BodyZone)
};

// Answering true is the only difference from the body zone, and it is what selects the head sound
// and marker.
class HeadZone : public HitReceiver {
    SNIPER_COMPONENT(HeadZone)

public:
    bool headZone() const override { return true; }
};

// A rig looking down +Z with a flash in front of its camera; a body 20 m
// ahead, a head above it, a wall off to the right, a floor below and open sky
// to the left.
class ShotFeedbackTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The asset files are written before setAssets() is given the folder, and the component
        // types are registered before a prefab that names them is loaded.
        write("build.json", R"({"scenes": []})");
        for (const char* effect : {"Gore", "Puff", "Spark"})
            write(
                std::string("prefabs/") + effect + ".json",
                std::string(R"({"object": {"name": ")") + effect +
                    R"(", "components": [{"type": "ParticleEmitter", "fields": {"burstCount": 5, "playOnStart": true}}]}})");
        write("prefabs/Hole.json", R"({"object": {"name": "Hole", "components": [{"type": "Decal"}]}})");
        engine.registry().add<ParticleEmitter>();
        engine.registry().add<Decal>();
        engine.setAssets(dir.path());
        engine.setPrefs(std::make_unique<MemoryPrefStore>());
        for (const char* clip : {"hit", "head", "miss"})
            engine.service<engine::AudioSystem>().addClip(
                std::make_shared<AudioClip>(clip, std::vector<float>(10, 0.1f)));

        GameObject& rig = engine.createObject("Player");
        view = &engine.createObject("Camera", &rig);
        view->setTag("MainCamera");
        view->addComponent<Camera>();
        GameObject& muzzle = engine.createObject("Muzzle", view);
        flash = muzzle.addComponent<ParticleEmitter>();
        flash->burstCount = 8;
        // Short enough for the flash to be gone by the time a test checks that the kick has
        // settled.
        flash->startLifetime = 0.05f;
        gun = engine.createObject("Rifle", &rig).addComponent<ScopeGun>();
        gun->muzzleFlash = flash;
        gun->hitEffect = engine.loader().prefab("Gore");
        gun->missEffect = engine.loader().prefab("Puff");
        gun->holeEffect = engine.loader().prefab("Hole");
        gun->hitSound = engine.service<engine::AudioSystem>().clip("hit");
        gun->headShotSound = engine.service<engine::AudioSystem>().clip("head");
        gun->missSound = engine.service<engine::AudioSystem>().clip("miss");
        // The body covers y from -1 to 1 and the head from 2 to 4, so a level shot and a raised
        // one can't touch the same box.
        body = &target<BodyZone>("Body", {0.0f, 0.0f, 20.0f});
        target<HeadZone>("Head", {0.0f, 3.0f, 20.0f});
        GameObject& wall = engine.createObject("Wall");
        wall.transform().localPosition = {20.0f, 0.0f, 0.0f};
        // The near face lies at x = 19. The wall and the floor carry no receiver, which is what
        // makes a hit on them count as a miss.
        wall.addComponent<BoxCollider>()->size = glm::vec3(2.0f);
        GameObject& floor = engine.createObject("Floor");
        floor.transform().localPosition = {0.0f, -3.0f, 10.0f};
        // Centred at y = -3 and 2 m high, the floor has its top at y = -2.
        floor.addComponent<BoxCollider>()->size = {6.0f, 2.0f, 6.0f};
        engine.step(kFrame);
    }

    template <class Zone>
    Zone& target(const std::string& name, const glm::vec3& at) {
        GameObject& object = engine.createObject(name);
        object.transform().localPosition = at;
        object.addComponent<BoxCollider>()->size = glm::vec3(2.0f);
        return *object.addComponent<Zone>();
    }
    void write(const std::string& file, const std::string& text) const {
        // Creates the parent folders first, because opening a file stream does not make them.
        std::filesystem::create_directories((dir.path() / file).parent_path());
        std::ofstream(dir.path() / file) << text;
    }
    // Turns the rig towards a point and fires once the gun is ready.
    void shootAt(const glm::vec3& point) {
        // Takes off the camera's offset inside the rig, which is zero as the fixture builds it, so
        // that the line of sight and not the pivot meets the point.
        view->parent()->transform().lookAt(point - view->transform().localPosition);
        // The limit of 600 frames, 10 s, turns a gun that never gets ready into a failed assertion
        // rather than an endless loop.
        for (int frame = 0; frame < 600 && (gun->bolting() || gun->reloading()); ++frame) engine.step(kFrame);
        engine.stepSeconds(gun->fireRate, kFrame);
        // Cleared right before the shot, so oneShots() afterwards lists this shot's sounds alone.
        engine.service<engine::AudioSystem>().clearEvents();
        // A failed ASSERT leaves only this helper; the calling test carries on with its next line.
        ASSERT_TRUE(gun->Shoot());
    }
    // Looks at root objects only and not their children, which is enough because impact effects
    // and holes are spawned as roots.
    std::vector<GameObject*> named(const std::string& name) const {
        std::vector<GameObject*> found;
        for (GameObject* root : engine.roots())
            if (root->name() == name) found.push_back(root);
        return found;
    }
    std::vector<std::string> oneShots() {
        std::vector<std::string> clips;
        for (const AudioEvent& event : engine.service<engine::AudioSystem>().events())
            if (event.kind == AudioEvent::Kind::PlayOneShot) clips.push_back(event.clip);
        return clips;
    }
    std::vector<std::string> sprites() {
        std::vector<std::string> drawn;
        for (const Gui::DrawnTexture& texture : engine.service<engine::Gui>().textures())
            drawn.push_back(texture.sprite);
        return drawn;
    }

    testsupport::TempDir dir;
    Engine engine;
    GameObject* view = nullptr;
    ParticleEmitter* flash = nullptr;
    ScopeGun* gun = nullptr;
    BodyZone* body = nullptr;
};

TEST_F(ShotFeedbackTest, EveryShotFlashesAndKicksTheViewUpUntilItSettlesWithinTheBolt) {
    const struct {
        float boltTime;
        float kickSeconds;
    } cases[] = {{1.0f, 0.5f}, {0.3f, 0.5f}};
    // The kick ends with whichever is shorter, itself or the bolt: 0.5 s in the first case and 0.3
    // s in the second, where the bolt cuts it off.
    for (const auto& c : cases) {
        gun->boltTime = c.boltTime;
        gun->kickSeconds = c.kickSeconds;
        // This direction runs past the body and away from the wall, so no hit adds to what is
        // checked.
        shootAt({-30.0f, 0.0f, 20.0f});
        EXPECT_EQ(flash->liveCount(), 8);
        // Read before another frame runs, so it is the aimed pose that the view must return to
        // exactly.
        const glm::quat rest = view->transform().localRotation;
        const float level = view->transform().forward().y;
        engine.stepSeconds(0.05f, kFrame);
        EXPECT_GT(view->transform().forward().y, level + 0.02f) << "the view jumps up";
        EXPECT_GT(gun->kickAngle(), 0.5f * gun->kickDegrees);
        // Together with the 0.05 s already stepped this reaches the settling time plus one frame,
        // about 0.52 s and 0.32 s.
        engine.stepSeconds(std::min(c.boltTime, c.kickSeconds) - 0.05f + kFrame, kFrame);
        EXPECT_EQ(gun->kickAngle(), 0.0f) << "bolt " << c.boltTime;
        EXPECT_EQ(view->transform().localRotation, rest) << "the view is back where it was aimed";
        EXPECT_EQ(flash->liveCount(), 0);
    }
}

TEST_F(ShotFeedbackTest, BodyHitLeavesBloodForThreeSecondsMarksTheHitAndConfirmsIt) {
    shootAt({0.0f, 0.0f, 20.0f});
    ASSERT_EQ(named("Gore").size(), 1u);
    EXPECT_NEAR(named("Gore")[0]->transform().position().z, 19.0f, 1e-3f) << "on the struck face";
    EXPECT_EQ(oneShots(), (std::vector<std::string>{"hit"}));
    // The marker is drawn and the blood's emitter starts in the frame after the shot.
    engine.step(kFrame);
    EXPECT_EQ(sprites(), (std::vector<std::string>{gun->hitMarkerSprite.str()}));
    EXPECT_GT(named("Gore")[0]->getComponent<ParticleEmitter>()->liveCount(), 0);
    engine.stepSeconds(gun->hitMarkerSeconds, kFrame);
    EXPECT_TRUE(sprites().empty()) << "the marker is short-lived";
    // The waits close in on the three seconds from both sides: the blood is there 2.5 s after the
    // marker's time and gone 0.3 s later. That works only while hitMarkerSeconds lies between
    // about 0.2 and 0.48.
    engine.stepSeconds(2.5f, kFrame);
    EXPECT_EQ(named("Gore").size(), 1u);
    engine.stepSeconds(0.3f, kFrame);
    EXPECT_TRUE(named("Gore").empty());
}

TEST_F(ShotFeedbackTest, ReceiverWithItsOwnEffectShowsThatInstead) {
    // An effect set on the receiver replaces the gun's hitEffect; the two are not shown together.
    body->ParticleHit = engine.loader().prefab("Spark");
    shootAt({0.0f, 0.0f, 20.0f});
    EXPECT_EQ(named("Spark").size(), 1u);
    EXPECT_TRUE(named("Gore").empty());
}

TEST_F(ShotFeedbackTest, HeadHitHasItsOwnSoundAndMarker) {
    shootAt({0.0f, 3.0f, 20.0f});
    EXPECT_EQ(oneShots(), (std::vector<std::string>{"head"}));
    EXPECT_EQ(named("Gore").size(), 1u);
    engine.step(kFrame);
    EXPECT_EQ(sprites(), (std::vector<std::string>{gun->headShotMarkerSprite.str()}));
}

TEST_F(ShotFeedbackTest, MissRaisesDustFacingOutOfTheSurfaceAndEmptySkyLeavesNothing) {
    shootAt({20.0f, 0.0f, 0.0f});
    ASSERT_EQ(named("Puff").size(), 1u);
    const Transform& dust = named("Puff")[0]->transform();
    EXPECT_NEAR(dust.position().x, 19.0f, 1e-3f);
    EXPECT_NEAR(dust.forward().x, -1.0f, 1e-4f) << "the puff blows back towards the shooter";
    EXPECT_EQ(oneShots(), (std::vector<std::string>{"miss"}));
    engine.step(kFrame);
    EXPECT_TRUE(sprites().empty()) << "no hit marker on a miss";

    // The count is taken before shootAt() waits for the gun, so the first shot's dust has to
    // outlast that wait; a root that expired meanwhile would lower the number.
    const std::size_t before = engine.roots().size();
    shootAt({-20.0f, 0.0f, 0.0f});
    EXPECT_EQ(engine.roots().size(), before);
    EXPECT_TRUE(oneShots().empty());
}

TEST_F(ShotFeedbackTest, SoundSwitchOffSilencesTheConfirmations) {
    engine.prefs().setInt("PlayerState", 1);
    shootAt({0.0f, 0.0f, 20.0f});
    shootAt({20.0f, 0.0f, 0.0f});
    EXPECT_TRUE(oneShots().empty());
    // The one puff comes from the wall shot, as the body shot raises blood instead.
    EXPECT_EQ(named("Puff").size(), 1u) << "effects still show";
}

TEST_F(ShotFeedbackTest, MissLeavesAHoleLyingOnTheStruckSurfaceThatOutlastsTheDust) {
    // The wall case follows from the line of sight: from the origin to (20, 0.6, -0.4) it meets x
    // = 19 after 0.95 of the way, at y = 0.57 and z = -0.38.
    const struct {
        glm::vec3 aim;
        glm::vec3 point;
        glm::vec3 normal;
    } cases[] = {
        {{20.0f, 0.6f, -0.4f}, {19.0f, 0.57f, -0.38f}, {-1.0f, 0.0f, 0.0f}},  // the wall's near face
        {{1.0f, -2.0f, 10.0f}, {1.0f, -2.0f, 10.0f}, {0.0f, 1.0f, 0.0f}},     // the floor's top
    };
    for (const auto& c : cases) {
        shootAt(c.aim);
        const std::vector<Decal*> holes = engine.service<engine::DecalSystem>().decals();
        ASSERT_FALSE(holes.empty());
        // The newest decal is last in the list, so back() is the hole just made.
        const Transform& hole = holes.back()->transform();
        EXPECT_LT(glm::distance(hole.position(), c.point), 1e-3f);
        EXPECT_GT(glm::dot(hole.forward(), c.normal), 0.9999f) << "it faces out of the surface";
    }
    // Dust is removed after impactLifetime but holes are not, so both cases' holes remain.
    engine.stepSeconds(gun->impactLifetime + 0.1f, kFrame);
    EXPECT_TRUE(named("Puff").empty());
    EXPECT_EQ(named("Hole").size(), 2u);
}

TEST_F(ShotFeedbackTest, ShotsOnPeopleAndIntoTheSkyLeaveNoHole) {
    const glm::vec3 chest(0.0f, 0.0f, 20.0f), head(0.0f, 3.0f, 20.0f), sky(-20.0f, 0.0f, 0.0f);
    // Holes aren't cleared between the shots, so each check also covers the aims before it.
    for (const glm::vec3& aim : {chest, head, sky}) {
        shootAt(aim);
        EXPECT_TRUE(named("Hole").empty()) << aim.x << " " << aim.y << " " << aim.z;
    }
}

TEST_F(ShotFeedbackTest, HolesAreBoundedAndTheOldestGoesFirst) {
    // Short timers keep the many shots quick; shootAt() still waits for each bolt and reload.
    gun->fireRate = gun->boltTime = gun->reloadTime = 0.02f;
    // A Ref turns false once its decal is destroyed, so it can be asked about a hole that has
    // already been removed, which a plain pointer could not.
    std::vector<Ref<Decal>> made;
    for (int shot = 0; shot < DecalSystem::kMostDecals + 3; ++shot) {
        // Each shot lands a little higher on the wall. The face ends at y = 1, so the aim may rise
        // to about 1.05 at x = 20, which shot 39 reaches; a kMostDecals above 37 would need
        // smaller steps.
        shootAt({20.0f, -0.9f + 0.05f * static_cast<float>(shot), 0.0f});
        made.emplace_back(engine.service<engine::DecalSystem>().decals().back());
        EXPECT_LE(static_cast<int>(named("Hole").size()), DecalSystem::kMostDecals);
    }
    EXPECT_EQ(static_cast<int>(named("Hole").size()), DecalSystem::kMostDecals);
    // Three more holes are made than may exist, so exactly the first three, 0 to 2, must be gone.
    for (std::size_t i = 0; i < made.size(); ++i)
        EXPECT_EQ(static_cast<bool>(made[i]), i >= 3) << "hole " << i;
}

}  // namespace
}  // namespace engine
