/*
 * Tests whether the levels are fair to a person: opponents within reach of the rig's look limits,
 * visible from the start view, and slow enough to be shot in time. The geometric tests load each
 * scene, gather a rig for each level entry and measure angles from its starting direction. The
 * pacing tests instead play the street level with a simulated shooter whose delays and misses come
 * from a parameter, and compare the ending with the expected one.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <ostream>
#include <string>
#include <vector>

#include "combat/DamageManager.h"
#include "combat/ZombieAI_Agent.h"
#include "level/LevelManager.h"
#include "platform/packages/ScopeGun.h"
#include "platform/packages/ShooterInput.h"
#include "platform/physics/Collider.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/render/Camera.h"
#include "profile/GameManager.h"
#include "support/GameFixture.h"

namespace {

const char* const kLevelScenes[] = {"Kill 2 Gangster On RoofTop", "Save Woman Before Get Killed"};
// Taken off every limit, so an opponent sitting right at the edge of the range or view counts as a
// failure.
constexpr float kMarginDegrees = 5.0f;

// Degrees; positive pitch looks down, as the rig counts it.
struct View {
    float yaw = 0.0f;
    float pitch = 0.0f;
};

// Yaw is 0 along +z and grows towards +x: (1, 0, 1) gives 45. The sign of the arcsine is turned so
// that looking down is positive: (0, -1, 1) gives pitch 45. The direction must not have zero
// length, as it is normalized.
View viewAlong(const glm::vec3& direction) {
    const glm::vec3 d = glm::normalize(direction);
    return {glm::degrees(std::atan2(d.x, d.z)), glm::degrees(-std::asin(d.y))};
}

// Signed difference by the short way round, between -180 and 180. For 170 and -170 the plain
// difference is 340, which becomes -20.
float yawApart(float a, float b) { return std::remainder(a - b, 360.0f); }

bool isOpponent(const engine::GameObject& body) {
    return body.compareTag("Zombie") || body.compareTag("Enemy");
}

// Climbs from the part through its parents, so a collider on a limb counts for the whole body, and
// the body counts as part of itself.
bool belongsTo(const engine::GameObject& part, const engine::GameObject& body) {
    for (const engine::GameObject* node = &part; node; node = node->parent())
        if (node == &body) return true;
    return false;
}

// The level scenes as their rigs see them: each level's rig and the opponents it must reach.
class LevelFairnessTest : public GameFixture {
protected:
    struct Rig {
        std::string label;
        engine::ShooterInput* input = nullptr;
        engine::Camera* camera = nullptr;
        View start;
        std::vector<engine::GameObject*> opponents;
        // Stays null in a level without a "target" character; placesOf then keeps a zombie at its
        // start.
        engine::GameObject* protectedCharacter = nullptr;
    };

    // Loads the scene afresh, and the pointers in the result refer to its objects, so they must
    // not be used after another load. Each player needs at least one camera below it, because the
    // first is taken without a check.
    std::vector<Rig> rigsOf(const std::string& scene) {
        engine.scenes().load(scene);
        engine.stepFrames(1);
        std::vector<Rig> rigs;
        for (const Level_Data& entry : component<LevelManager>("GameController").Levels) {
            Rig rig;
            rig.label = scene + ": " + entry.LevelObject->name() + " with " + entry.Player->name();
            rig.input = entry.Player->getComponent<engine::ShooterInput>();
            rig.camera = entry.Player->getComponentsInChildren<engine::Camera>(true).front();
            // The start direction comes from the player object, whereas offsetFromStart measures
            // from the camera's position.
            rig.start = viewAlong(entry.Player->transform().forward());
            for (DamageManager* body : entry.LevelObject->getComponentsInChildren<DamageManager>(true)) {
                if (isOpponent(body->gameObject())) rig.opponents.push_back(&body->gameObject());
                if (body->gameObject().compareTag("target")) rig.protectedCharacter = &body->gameObject();
            }
            rigs.push_back(rig);
        }
        return rigs;
    }

    // Feet and head of the opponent at its start and, for a zombie, all along its
    // walk to the protected character.
    static std::vector<glm::vec3> placesOf(const engine::GameObject& opponent, const Rig& rig) {
        const glm::vec3 feet = opponent.transform().position();
        // Kept as an offset from the feet, so the head can be placed at each point of the walk
        // without moving the opponent.
        const glm::vec3 head = opponent.findChild("Hips/Torso/Head")->transform().position() - feet;
        glm::vec3 end = feet;
        // The walk is taken as a straight line to the protected character. An opponent without
        // ZombieAI_Agent has its end at its feet, so the same two places simply repeat.
        if (opponent.getComponent<ZombieAI_Agent>() && rig.protectedCharacter)
            end = rig.protectedCharacter->transform().position();
        std::vector<glm::vec3> places;
        for (float along = 0.0f; along <= 1.0f; along += 0.1f) {
            const glm::vec3 at = feet + (end - feet) * along;
            places.push_back(at);
            places.push_back(at + head);
        }
        return places;
    }

    static View offsetFromStart(const Rig& rig, const glm::vec3& place) {
        const View view = viewAlong(place - rig.camera->transform().position());
        // Only yaw needs wrapping; pitch comes from an arcsine and stays between -90 and 90.
        return {yawApart(view.yaw, rig.start.yaw), view.pitch - rig.start.pitch};
    }
};

TEST_F(LevelFairnessTest, EveryOpponentStaysInsideItsRigsLookRange) {
    for (const char* scene : kLevelScenes)
        for (const Rig& rig : rigsOf(scene)) {
            // Without opponents the loops below would check nothing and the test would pass.
            ASSERT_FALSE(rig.opponents.empty()) << rig.label;
            const engine::ShooterInput& limits = *rig.input;
            for (const engine::GameObject* opponent : rig.opponents)
                for (const glm::vec3& place : placesOf(*opponent, rig)) {
                    const View off = offsetFromStart(rig, place);
                    const std::string where = rig.label + ": " + opponent->name();
                    EXPECT_LE(std::abs(off.yaw), limits.lookYawRange - kMarginDegrees) << where;
                    EXPECT_LE(off.pitch, limits.lookPitchDown - kMarginDegrees) << where;
                    // Upward angles are negative, so the upper limit is negated after the margin
                    // is taken off: a lookPitchUp of 30 would allow down to -25.
                    EXPECT_GE(off.pitch, -(limits.lookPitchUp - kMarginDegrees)) << where;
                }
        }
}

TEST_F(LevelFairnessTest, EveryOpponentIsInPlainSightOfTheStartView) {
    for (const char* scene : kLevelScenes)
        for (Rig& rig : rigsOf(scene)) {
            // Half the view to each side of the centre, less the margin: a field of view of 60
            // leaves 25 degrees. The same bound serves yaw and pitch.
            const float halfView = rig.camera->fieldOfView / 2.0f - kMarginDegrees;
            for (engine::GameObject* opponent : rig.opponents) {
                // The opponent's group is switched on and one frame run before the ray is cast, so
                // that it is in play. Eye and chest are read after that step, as the frame may
                // have moved them.
                opponent->parent()->setActive(true);
                engine.stepFrames(1);
                const glm::vec3 eye = rig.camera->transform().position();
                const glm::vec3 chest = opponent->findChild("Hips/Torso")->transform().position();
                const View off = offsetFromStart(rig, chest);
                const std::string where = rig.label + ": " + opponent->name();
                EXPECT_LE(std::abs(off.yaw), halfView) << where;
                EXPECT_LE(std::abs(off.pitch), halfView) << where;
                const auto hit =
                    engine.service<engine::PhysicsWorld>().raycast(eye, glm::normalize(chest - eye), 1000.0f);
                ASSERT_TRUE(hit) << where;
                // The nearest thing hit must be the opponent itself; the ray may meet any part of
                // it before the chest. A wall or another body in between fails here.
                EXPECT_TRUE(belongsTo(hit->collider->gameObject(), *opponent)) << where << " is hidden";
            }
        }
}

// A person's timing: two seconds to find the first zombie, then for each one,
// nearest to the woman first, half a second to notice it and a few seconds to
// turn and aim; a miss costs the bolt and half a second to aim again.
struct Pace {
    const char* name;
    bool shoots;
    float aimSeconds;
    int missesPerZombie;
    // Compared with GameStatus as it stands, so it must be spelled the way the game sets it.
    const char* outcome;
};

// Found by GoogleTest when it prints a parameter; otherwise a failing case would be shown as raw
// bytes.
void PrintTo(const Pace& pace, std::ostream* out) { *out << pace.name; }

class StreetPacingTest : public GameFixture, public ::testing::WithParamInterface<Pace> {
protected:
    static constexpr float kFindFirst = 2.0f;
    static constexpr float kNotice = 0.5f;
    static constexpr float kReaim = 0.5f;

    // Skips zombies that are gone or inactive and returns null when none is left. On equal
    // distances the earlier name wins.
    engine::GameObject* nearestZombie() {
        engine::GameObject& street = object("Levels/Street");
        const glm::vec3 woman = street.findChild("Woman")->transform().position();
        engine::GameObject* nearest = nullptr;
        float best = 1e9f;
        for (const char* name : {"Zombie1", "Zombie2", "Zombie3"}) {
            engine::GameObject* zombie = street.findChild(name);
            if (!zombie || !zombie->activeInHierarchy()) continue;
            const float apart = glm::length(zombie->transform().position() - woman);
            if (apart < best) {
                best = apart;
                nearest = zombie;
            }
        }
        return nearest;
    }

    // Plays until the level ends; returns the time it ended.
    double play(const Pace& pace) {
        engine.scenes().load("Save Woman Before Get Killed");
        engine.stepFrames(1);
        auto& rig = component<engine::ShooterInput>("Player1");
        auto& rifle = component<engine::ScopeGun>("Player1/Rifle");
        // The first shot waits for finding, noticing and aiming: 2 + 0.5 + 2 = 4.5 seconds for a
        // steady player, 5.5 for the slow one.
        double readyAt = kFindFirst + kNotice + pace.aimSeconds;
        int misses = pace.missesPerZombie;
        // An empty status means the level is still running. If 60 seconds pass first, it is still
        // empty and the outcome check in the test fails.
        while (GameManager::Instance().GameStatus.empty() && engine.time().time() < 60.0) {
            engine.step(1.0f / 60.0f);
            // Chosen again every frame, because zombies walk and fall. An idle player, or one not
            // yet ready, just lets the level run on.
            engine::GameObject* zombie = nearestZombie();
            if (!pace.shoots || engine.time().time() < readyAt || !zombie) continue;
            glm::vec3 aim =
                zombie->findChild("Hips/Torso")->transform().position() + glm::vec3(0.0f, 0.16f, 0.0f);
            // A planned miss aims 1.5 higher, over the target.
            if (misses > 0) aim.y += 1.5f;
            rig.AimAt(aim);
            // A refused shot changes neither the miss count nor the waiting time; it is tried
            // again on the next frame.
            if (!rifle.Shoot()) continue;
            const double now = engine.time().time();
            if (misses > 0) {
                --misses;
                readyAt = now + rifle.boltTime + kReaim;
            } else {
                // A shot without a planned miss is taken as the end of this zombie, so the next
                // gets its own misses and the full delay to notice and aim. After a miss only the
                // bolt and half a second are waited.
                misses = pace.missesPerZombie;
                readyAt = now + rifle.boltTime + kNotice + pace.aimSeconds;
            }
        }
        return engine.time().time();
    }
};

TEST_P(StreetPacingTest, EndsAsThePlayersPaceDeserves) {
    const Pace& pace = GetParam();
    const double ended = play(pace);
    EXPECT_EQ(GameManager::Instance().GameStatus, pace.outcome);
    // Only the idle run has time bounds: between 12 and 30 seconds, the woman's fall must come
    // neither too early nor too late.
    if (!pace.shoots) {
        EXPECT_GT(ended, 12.0) << "she must hold out long enough for a person to act";
        EXPECT_LT(ended, 30.0) << "an idle player loses well before the level time";
    }
}

INSTANTIATE_TEST_SUITE_P(Paces, StreetPacingTest,
                         ::testing::Values(Pace{"SteadyNoMiss", true, 2.0f, 0, "Win"},
                                           Pace{"AMissOnEveryZombieAndAReload", true, 2.0f, 1, "Win"},
                                           Pace{"SlowAimAndAMissOnEveryZombie", true, 3.0f, 1, "Win"},
                                           Pace{"Idle", false, 0.0f, 0, "Loose"}),
                         [](const ::testing::TestParamInfo<Pace>& param) {
                             // Becomes the end of the test's name, so each Pace name must be
                             // unique and made of letters, digits or underscores.
                             return std::string(param.param.name);
                         });

}  // namespace
