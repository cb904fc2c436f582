#include <gtest/gtest.h>

#include "platform/packages/HitReceiver.h"
#include "platform/packages/ScopeGun.h"
#include "platform/packages/ShooterInput.h"
#include "platform/physics/Collider.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/render/Camera.h"
#include "platform/render/Decal.h"
#include "platform/render/DecalSystem.h"
#include "support/GameFixture.h"

namespace {

using LevelEffectsTest = GameFixture;

// A shot a little below the start view strikes the level's buildings or ground.
TEST_F(LevelEffectsTest, AMissInEitherLevelLeavesABulletHoleWhereItStruck) {
    for (const char* scene : {"Kill 2 Gangster On RoofTop", "Save Woman Before Get Killed"}) {
        SCOPED_TRACE(scene);
        engine.scenes().load(scene);
        engine.stepFrames(1);
        const engine::Transform& view = engine::Camera::main(engine)->transform();
        const glm::vec3 down = glm::normalize(view.forward() - 0.2f * view.up());
        const auto hit = engine.service<engine::PhysicsWorld>().raycast(view.position(), down, 1000.0f);
        ASSERT_TRUE(hit && hit->collider);
        ASSERT_FALSE(hit->collider->gameObject().getComponent<engine::HitReceiver>()) << "aimed at a person";
        component<engine::ShooterInput>("Player1").AimAt(hit->point);
        ASSERT_TRUE(component<engine::ScopeGun>("Player1/Rifle").Shoot());
        const auto holes = engine.service<engine::DecalSystem>().decals();
        ASSERT_EQ(holes.size(), 1u);
        EXPECT_EQ(holes.front()->gameObject().name(), "BulletHole");
        EXPECT_LT(glm::distance(holes.front()->transform().position(), hit->point), 0.05f);
    }
}

}  // namespace
