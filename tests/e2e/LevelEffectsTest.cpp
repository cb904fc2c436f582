/*
 * Loads the level scenes and effect prefabs in the real engine and checks what a shot and the
 * particle emitters leave behind. The first test compares the decal made by the rifle with a ray
 * cast along the same line beforehand. The other two sum live particles over an effect's emitters,
 * once for effects placed in a level and once for each template by itself.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "platform/packages/HitReceiver.h"
#include "platform/packages/ScopeGun.h"
#include "platform/packages/ShooterInput.h"
#include "platform/particles/ParticleEmitter.h"
#include "platform/physics/Collider.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/render/Camera.h"
#include "platform/render/Decal.h"
#include "platform/render/DecalSystem.h"
#include "support/GameFixture.h"

namespace {

// What the shipped effects may hold at once, each on its own: the window draws
// every particle on the software rasteriser.
constexpr int kParticleBudget = 80;

using LevelEffectsTest = GameFixture;

// A shot a little below the start view strikes the level's buildings or ground.
TEST_F(LevelEffectsTest, AMissInEitherLevelLeavesABulletHoleWhereItStruck) {
    for (const char* scene : {"Kill 2 Gangster On RoofTop", "Save Woman Before Get Killed"}) {
        SCOPED_TRACE(scene);
        engine.scenes().load(scene);
        engine.stepFrames(1);
        const engine::Transform& view = engine::Camera::main(engine)->transform();
        // Tilts the view direction down by a fifth of its up vector, about 11 degrees, so the ray
        // meets something solid instead of open sky.
        const glm::vec3 down = glm::normalize(view.forward() - 0.2f * view.up());
        const auto hit = engine.service<engine::PhysicsWorld>().raycast(view.position(), down, 1000.0f);
        // These are assertions, not expectations, because the lines below use the hit and its
        // collider.
        ASSERT_TRUE(hit && hit->collider);
        ASSERT_FALSE(hit->collider->gameObject().getComponent<engine::HitReceiver>()) << "aimed at a person";
        component<engine::ShooterInput>("Player1").AimAt(hit->point);
        ASSERT_TRUE(component<engine::ScopeGun>("Player1/Rifle").Shoot());
        const auto holes = engine.service<engine::DecalSystem>().decals();
        // Exactly one hole is also demanded in the second scene, so a decal surviving from the
        // first would fail here.
        ASSERT_EQ(holes.size(), 1u);
        EXPECT_EQ(holes.front()->gameObject().name(), "BulletHole");
        EXPECT_LT(glm::distance(holes.front()->transform().position(), hit->point), 0.05f);
    }
}

TEST_F(LevelEffectsTest, TheRooftopsFireAndSmokeKeepBurning) {
    engine.scenes().load("Kill 2 Gangster On RoofTop");
    engine.stepSeconds(20.0f);
    for (const char* source : {"RoofEffects/Barrel/Fire", "RoofEffects/Vent/Smoke"}) {
        int live = 0;
        // One effect may spread its particles over several emitters below it; the budget is for
        // their sum.
        for (const auto* emitter : object(source).getComponentsInChildren<engine::ParticleEmitter>())
            live += emitter->liveCount();
        EXPECT_GT(live, 5) << source;
        EXPECT_LE(live, kParticleBudget) << source;
    }
}

// Each template alone for eight seconds: within the budget all along, and only
// the steady ones still going at the end.
TEST_F(LevelEffectsTest, EffectTemplatesStayInTheBudgetAndOneShotsBurnOut) {
    const struct {
        const char* name;
        bool steady;
    } cases[] = {{"Explosion", false}, {"Fire", true},  {"Smoke", true},
                 {"Sparks", false},    {"Dust", false}, {"Blood", false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        engine::GameObject& effect = engine.instantiate(engine.loader().prefab(c.name));
        // Collected once, before the first frame, so an emitter added to the effect later would
        // not be counted.
        const auto emitters = effect.getComponentsInChildren<engine::ParticleEmitter>();
        int most = 0, live = 0;
        // 480 steps of 1/60 second make the eight seconds.
        for (int frame = 0; frame < 480; ++frame) {
            engine.step(1.0f / 60.0f);
            live = 0;
            for (const auto* emitter : emitters) live += emitter->liveCount();
            most = std::max(most, live);
        }
        // Without this, a one-shot effect that never emitted anything would pass as burnt out.
        EXPECT_GT(most, 0);
        EXPECT_LE(most, kParticleBudget);
        // live still holds the count of the last frame, while most holds the highest of all
        // frames.
        EXPECT_EQ(live > 0, c.steady);
        // Removed before the next template starts, so that each one runs alone.
        engine.destroy(effect);
    }
}

}  // namespace
