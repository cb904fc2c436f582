/*
 * Checks what happens when something is hit: the zone's fields load from a scene, an effect
 * appears at the hit point, a random sound plays, and a camera turns to a chosen object. The
 * fixture provides a scratch asset directory with one effect template and three named clips in the
 * audio system. Sounds are checked through the audio system's event list and effects by counting
 * objects by name, so nothing needs to be heard or drawn.
 */
#include <gtest/gtest.h>

#include <memory>
#include <set>
#include <string>
#include <vector>

#include "platform/audio/AudioSource.h"
#include "platform/audio/AudioSystem.h"
#include "platform/core/Engine.h"
#include "platform/core/SceneLoader.h"
#include "platform/packages/ActionCamera.h"
#include "platform/packages/HitReceiver.h"
#include "platform/packages/HitSound.h"
#include "support/TempDir.h"

namespace engine {
namespace {

// Adds nothing of its own, so the tests see the fields and the OnHit that HitReceiver provides.
class PlainZone : public HitReceiver {
    SNIPER_COMPONENT(PlainZone)
};

// An engine on a scratch asset directory with a "Spark" effect template.
class HitKitTest : public ::testing::Test {
protected:
    // The files are written before the engine is pointed at the directory. The clips are added
    // before any scene loads, because a zone's "Sounds" list refers to them by name.
    void SetUp() override {
        assets.write("build.json", R"({"scenes": []})");
        assets.write("prefabs/Spark.json", R"({"object": {"name": "Spark"}})");
        engine.registry().add<PlainZone>();
        engine.setAssets(assets.path());
        for (const char* name : {"thud", "crack", "ping"})
            engine.service<engine::AudioSystem>().addClip(
                std::make_shared<AudioClip>(name, std::vector<float>(10, 0.5f)));
    }
    std::vector<std::shared_ptr<AudioClip>> sounds() {
        return {engine.service<engine::AudioSystem>().clip("thud"),
                engine.service<engine::AudioSystem>().clip("crack"),
                engine.service<engine::AudioSystem>().clip("ping")};
    }
    // Looks only at root objects. An object spawned under a parent is not counted.
    int count(const std::string& name) const {
        int n = 0;
        for (GameObject* object : engine.roots()) n += object->name() == name ? 1 : 0;
        return n;
    }

    // Comes before the engine so that it is destroyed after it.
    testsupport::TempDir assets;
    Engine engine;
};

TEST_F(HitKitTest, ZoneFieldsLoadFromSceneWithTheEffectOptional) {
    assets.write("scenes/zone.json", R"({"objects": [
        {"name": "Head", "components": [{"type": "PlainZone", "fields": {"Suffix": 1, "Sounds": ["crack", "ping"]}}]},
        {"name": "Arm", "components": [{"type": "PlainZone", "fields": {"ParticleHit": "Spark"}}]}]})");
    engine.loader().loadScene("scenes/zone.json");
    auto* head = engine.find("Head")->getComponent<PlainZone>();
    EXPECT_EQ(head->Suffix, 1);
    // Stops here on a wrong size, because the next line reads the second entry.
    ASSERT_EQ(head->Sounds.size(), 2u);
    EXPECT_EQ(head->Sounds[1]->name(), "ping");
    // A zone that names no effect keeps a null one, and OnHit must cope with that, as the next
    // test shows.
    EXPECT_EQ(head->ParticleHit, nullptr);
    ASSERT_NE(engine.find("Arm")->getComponent<PlainZone>()->ParticleHit, nullptr);
}

TEST_F(HitKitTest, BaseHitSpawnsTheEffectAtTheHitPointForThreeSeconds) {
    auto* zone = engine.createObject("Body").addComponent<PlainZone>();
    // Only the point is filled in; the effect needs nothing else from the hit.
    RaycastHit hit;
    hit.point = {4.0f, 1.0f, 9.0f};
    zone->OnHit(hit, Bullet{});
    EXPECT_EQ(count("Spark"), 0) << "no effect set";

    zone->ParticleHit = engine.loader().prefab("Spark");
    zone->OnHit(hit, Bullet{});
    ASSERT_EQ(count("Spark"), 1);
    EXPECT_EQ(engine.find("Spark")->transform().position(), hit.point);
    // The two waits bracket the lifetime: still there after 2.9 s, gone after 3.1 s.
    engine.stepSeconds(2.9f);
    EXPECT_EQ(count("Spark"), 1);
    engine.stepSeconds(0.2f);
    EXPECT_EQ(count("Spark"), 0);
}

TEST_F(HitKitTest, HitSoundPlaysOneClipPickedAtRandom) {
    // A fixed seed makes the twenty picks the same in each run, so the check that all three clips
    // turn up cannot fail by chance.
    engine.random().seed(11);
    // The limb is both moved and turned, so a sound that took the given point as local to its
    // parent would end up in the wrong place.
    GameObject& limb = engine.createObject("Limb");
    limb.transform().localPosition = {1.0f, 0.0f, 0.0f};
    limb.transform().localRotation = glm::angleAxis(1.2f, glm::vec3(0.0f, 1.0f, 0.0f));
    std::set<std::string> picked;
    for (int i = 0; i < 20; ++i) {
        // Drops the events of the previous round, so the single event found below belongs to this
        // spawn.
        engine.service<engine::AudioSystem>().clearEvents();
        GameObject& sound = HitSound::spawn(engine, {2.0f, 3.0f, 4.0f}, sounds(), &limb);
        EXPECT_EQ(sound.name(), "SoundHit");
        EXPECT_EQ(sound.parent(), &limb);
        EXPECT_LT(glm::length(sound.transform().position() - glm::vec3(2.0f, 3.0f, 4.0f)), 1e-5f);
        // A quaternion and its negative are the same rotation, so w may be 1 or -1 when there is
        // none.
        EXPECT_NEAR(std::abs(sound.transform().rotation().w), 1.0f, 1e-5f) << "no rotation in the world";
        ASSERT_EQ(engine.service<engine::AudioSystem>().events().size(), 1u);
        EXPECT_EQ(engine.service<engine::AudioSystem>().events()[0].kind, AudioEvent::Kind::Play);
        picked.insert(engine.service<engine::AudioSystem>().events()[0].clip);
    }
    EXPECT_EQ(picked, (std::set<std::string>{"thud", "crack", "ping"}));
}

TEST_F(HitKitTest, HitSoundWithoutClipsIsSilent) {
    HitSound::spawn(engine, {}, {});
    EXPECT_TRUE(engine.service<engine::AudioSystem>().events().empty());
    // The object is still made, only without a Play event. It has no parent here, so count() finds
    // it among the roots.
    EXPECT_EQ(count("SoundHit"), 1);
}

TEST_F(HitKitTest, ActionCameraTurnsToItsLookAtObject) {
    EXPECT_EQ(ActionCamera::find(engine), nullptr);
    GameObject& rig = engine.createObject("ActionCam");
    rig.transform().localPosition = {0.0f, 5.0f, 0.0f};
    auto* camera = rig.addComponent<ActionCamera>();
    ASSERT_EQ(ActionCamera::find(engine), camera);
    engine.step(1.0f / 60.0f);
    // With no target set the camera keeps its starting direction, +Z.
    EXPECT_NEAR(rig.transform().forward().z, 1.0f, 1e-6f) << "nothing to look at";

    GameObject& limb = engine.createObject("Limb");
    // At the same height as the camera, so the expected direction is exactly +X with no tilt.
    limb.transform().localPosition = {10.0f, 5.0f, 0.0f};
    camera->lookAt = &limb;
    engine.step(1.0f / 60.0f);
    EXPECT_NEAR(rig.transform().forward().x, 1.0f, 1e-5f);
    limb.transform().localPosition = {0.0f, 5.0f, -10.0f};
    engine.step(1.0f / 60.0f);
    EXPECT_NEAR(rig.transform().forward().z, -1.0f, 1e-5f) << "follows every frame";
    // The test leaves lookAt set. The camera has to notice that its target is gone and keep its
    // last direction.
    engine.destroy(limb);
    engine.step(1.0f / 60.0f);
    EXPECT_NEAR(rig.transform().forward().z, -1.0f, 1e-5f);
}

}  // namespace
}  // namespace engine
