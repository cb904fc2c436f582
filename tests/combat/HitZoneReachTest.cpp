#include <gtest/gtest.h>

#include <map>
#include <set>
#include <string>

#include "platform/packages/HitReceiver.h"
#include "platform/physics/Collider.h"
#include "platform/physics/PhysicsWorld.h"
#include "support/GameFixture.h"

namespace {

// The shipped character templates, one at a time on the rooftop gangster's spot,
// under a fine grid of rays from the rooftop player's camera.
class HitZoneReachTest : public GameFixture {
protected:
    void SetUp() override {
        GameFixture::SetUp();
        engine.scenes().load("Kill 2 Gangster On RoofTop");
        engine.stepFrames(2);
        eye = object("Player1/Camera").transform().position();
        spot = object("Levels/Level1/Gangster1").transform().position();
        object("Levels").setActive(false);
    }

    // How often each zone code was struck.
    std::map<int, int> zonesHit(const std::string& templateName) {
        engine::GameObject& character = engine.instantiate(engine.loader().prefab(templateName));
        character.transform().setPosition(spot);
        character.transform().lookAt({eye.x, spot.y, eye.z});
        engine.stepFrames(5);

        const glm::vec3 up(0.0f, 1.0f, 0.0f);
        const glm::vec3 across = glm::normalize(glm::cross(up, spot - eye));
        std::map<int, int> hits;
        for (float side = -0.6f; side <= 0.6f; side += kStep)
            for (float height = 0.0f; height <= 1.8f; height += kStep) {
                const glm::vec3 direction = glm::normalize(spot + across * side + up * height - eye);
                const auto hit = engine.service<engine::PhysicsWorld>().raycast(eye, direction, 500.0f);
                if (!hit) continue;
                if (const auto* zone = hit->collider->gameObject().getComponent<engine::HitReceiver>())
                    ++hits[zone->Suffix];
            }
        engine.destroy(character);
        return hits;
    }

    static constexpr float kStep = 0.01f;
    glm::vec3 eye{0.0f};
    glm::vec3 spot{0.0f};
};

// A zone covered by its neighbours but for a sliver is as good as unreachable:
// each must take a fair share of the rays that strike the body.
TEST_F(HitZoneReachTest, EveryZoneOfEachCharacterCanBeHitFromTheRooftopCamera) {
    const std::set<int> codes = {0, 1, 2, 3, 4};  // body, head, arm, leg, hips
    for (const char* name : {"Gangster", "Zombie", "Civilian"}) {
        const std::map<int, int> hits = zonesHit(name);
        int total = 0;
        for (const auto& [code, count] : hits) {
            EXPECT_TRUE(codes.count(code)) << name << " stray code " << code;
            total += count;
        }
        for (const int code : codes)
            EXPECT_GT(hits.count(code) ? hits.at(code) : 0, total / 50) << name << " zone " << code;
    }
}

}  // namespace
