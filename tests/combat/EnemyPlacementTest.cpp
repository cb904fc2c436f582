/*
 * Checks where and when enemies and muzzle effects appear, using scripted scenes and exact frame
 * steps. EnemyManger is tested by the template standing on each spawn point, EnemySpawner by its
 * list of spawns over time, and Firing by counting the effects in the scene. Objects are built
 * held, filled with their templates and then released, because release may already start the
 * component. Frame lengths are binary fractions, so the expected times can be compared exactly,
 * and the random draws repeat because the fixture seeds the engine's random source.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <set>

#include "combat/EnemyManger.h"
#include "combat/EnemySpawner.h"
#include "combat/EnemyTestWorld.h"
#include "combat/Firing.h"
#include "platform/physics/BoxCollider.h"

namespace {

// Exactly representable, so spawn times compare without rounding.
constexpr float kQuarter = 0.25f;

// Opponents are recognised by name and position alone: the name gives the template index and x
// gives the spawn point.
class EnemyMangerTest : public EnemyTestWorld {
protected:
    // Builds a manager with numbered templates and a row of points. The points lie 10 units apart
    // in x so that occupants() can turn a position back into an index, and each is turned 15
    // degrees further than the last so that a wrong rotation shows up.
    EnemyManger& manager(int templates, int points) {
        engine::GameObject& root = engine.createHeld("Manager");
        auto* m = root.addComponent<EnemyManger>();
        for (int t = 0; t < templates; ++t) m->enemy.push_back(templateNamed("Opponent" + std::to_string(t)));
        for (int p = 0; p < points; ++p) {
            engine::GameObject& point = make("Point" + std::to_string(p), {10.0f * p, 1.0f, -3.0f});
            point.transform().setLocalEulerAngles({0.0f, 15.0f * p, 0.0f});
            m->Spawnpoint.emplace_back(&point);
        }
        // Both lists must be complete before this call, since the tests look for opponents
        // straight after it without stepping a frame.
        engine.release(root);
        return *m;
    }

    // Template index standing on each spawn point, -1 for none.
    std::vector<int> occupants(int templates, int points) const {
        std::vector<int> at(points, -1);
        for (int t = 0; t < templates; ++t)
            for (engine::GameObject* o : rootsNamed("Opponent" + std::to_string(t))) {
                // Rounding absorbs small float errors: x = 30 gives point 3. The result is used as
                // an index, so opponents have to stand on one of the given points.
                const int p = static_cast<int>(std::lround(o->transform().position().x / 10.0f));
                EXPECT_EQ(at[p], -1) << "two opponents on point " << p;
                at[p] = t;
            }
        return at;
    }

    // Opponents destroyed here no longer count in occupants(), even before the next frame, because
    // rootsNamed skips objects marked as destroyed.
    void clearOpponents(int templates) {
        for (int t = 0; t < templates; ++t)
            for (engine::GameObject* o : rootsNamed("Opponent" + std::to_string(t))) engine.destroy(*o);
    }
};

TEST_F(EnemyMangerTest, ThreeTemplatesOnEightPointsLeaveEveryFourthPointEmpty) {
    EnemyManger& m = manager(3, 8);

    // Three templates and one empty turn make a cycle of four, so points 3 and 7 stay empty and
    // point 4 starts again with template 0.
    EXPECT_EQ(occupants(3, 8), (std::vector<int>{0, 1, 2, -1, 0, 1, 2, -1}));
    for (int t = 0; t < 3; ++t)
        for (engine::GameObject* o : rootsNamed("Opponent" + std::to_string(t))) {
            const int p = static_cast<int>(std::lround(o->transform().position().x / 10.0f));
            const engine::GameObject& point = *m.Spawnpoint[p];
            EXPECT_FLOAT_EQ(o->transform().position().y, 1.0f);
            // The absolute value is needed because a quaternion and its negative describe the same
            // rotation; their dot product is then -1 instead of 1.
            EXPECT_NEAR(std::abs(glm::dot(o->transform().rotation(), point.transform().rotation())), 1.0f,
                        1e-5f);
        }
}

TEST_F(EnemyMangerTest, ReactivationContinuesAfterTheLastTemplateUsed) {
    EnemyManger& m = manager(3, 2);
    EXPECT_EQ(occupants(3, 2), (std::vector<int>{0, 1}));

    // The cycle of 0, 1, 2 and empty runs on across activations. The first one used 0 and 1 on the
    // two points, the next gets 2 and the empty turn, and the third begins at 0 again.
    const std::vector<std::vector<int>> following = {{2, -1}, {0, 1}};
    for (const std::vector<int>& expected : following) {
        clearOpponents(3);
        m.gameObject().setActive(false);
        m.gameObject().setActive(true);
        EXPECT_EQ(occupants(3, 2), expected);
    }
}

TEST_F(EnemyMangerTest, FirstManagerToStartBecomesTheInstance) {
    // No spawn points are given, so these managers place nothing and only the claim to the
    // instance is tested.
    EnemyManger& first = manager(1, 0);
    manager(1, 0);
    engine.stepFrames(1);
    EXPECT_EQ(EnemyManger::instence.get(), &first);

    // The second manager is still alive but has had its first frame, so it does not take over. The
    // place stays empty until a third manager starts.
    engine.destroy(first.gameObject());
    engine.stepFrames(1);
    EXPECT_EQ(EnemyManger::instence.get(), nullptr) << "a manager claims the place only on its first frame";

    EnemyManger& third = manager(1, 0);
    engine.stepFrames(1);
    EXPECT_EQ(EnemyManger::instence.get(), &third);
}

class EnemySpawnerTest : public EnemyTestWorld {
protected:
    // The object's scale is the spawn box, and its x is also the radius for the player check. The
    // tests change the public settings after this returns, which works because no frame has been
    // stepped yet.
    EnemySpawner& spawner(const glm::vec3& position, const glm::vec3& scale, int templates = 1) {
        engine::GameObject& root = engine.createHeld("Spawner");
        root.transform().setPosition(position);
        root.transform().localScale = scale;
        auto* s = root.addComponent<EnemySpawner>();
        for (int t = 0; t < templates; ++t) s->Objectman.push_back(templateNamed("Spawned"));
        engine.release(root);
        return *s;
    }

    // Scaled times at which a spawn appeared while stepping to `until`.
    std::vector<double> spawnTimes(const EnemySpawner& s, double until) {
        std::vector<double> times;
        std::size_t seen = s.spawned().size();
        while (engine.time().time() < until) {
            engine.step(kQuarter);
            // Compares list sizes rather than living spawns, so a destroyed enemy does not hide a
            // new one. Destroyed entries stay in the list, and one time is noted per step.
            if (s.spawned().size() != seen) times.push_back(engine.time().time());
            seen = s.spawned().size();
        }
        return times;
    }
};

TEST_F(EnemySpawnerTest, KeepsAtMostMaxObjectAliveAndWaitsTheIntervalAfterADestroy) {
    // The hero stands about 1.4 units from the spawner, well within the radius of 5, so nearness
    // never limits the spawning here.
    make("Hero", {1.0f, 0.0f, 1.0f}, "Player");
    EnemySpawner& s = spawner({0.0f, 0.0f, 0.0f}, {5.0f, 1.0f, 5.0f});
    s.MaxObject = 3;
    s.TimeSpawn = 3.0f;

    // First frame at 0.25; "strictly later" than 0.25 + 3 is the next frame.
    EXPECT_EQ(spawnTimes(s, 20.0), (std::vector<double>{3.5, 6.75, 10.0}));
    EXPECT_EQ(s.livingSpawns(), 3);

    engine.destroy(*s.spawned()[1]);
    // The interval counts from the last spawn at 10.0 and not from the destroy, so the replacement
    // comes on the very next frame.
    EXPECT_EQ(spawnTimes(s, 20.25), (std::vector<double>{20.25})) << "the last spawn is long past";

    engine.destroy(*s.spawned()[0]);
    EXPECT_EQ(spawnTimes(s, 30.0), (std::vector<double>{23.5})) << "strictly later than 20.25 + 3";
    EXPECT_EQ(s.spawned().size(), 5u) << "destroyed spawns stay listed as empty entries";
    EXPECT_EQ(s.livingSpawns(), 3);
}

TEST_F(EnemySpawnerTest, OffsetsAreWholeUnitsInsideTheHalfOpenBox) {
    struct Case {
        glm::vec3 scale;
        int lowX, highX, lowZ, highZ;
    };
    // The half size is cut to a whole number and the upper end is left out. A scale of 7 gives
    // 3.5, then 3, so offsets run from -3 to 2; 2.9 gives 1, so -1 to 0; 0.5 gives 0, and the
    // offset is 0.
    const Case cases[] = {
        {{1.0f, 1.0f, 1.0f}, 0, 0, 0, 0},
        {{10.0f, 1.0f, 10.0f}, -5, 4, -5, 4},
        {{7.0f, 1.0f, 3.0f}, -3, 2, -1, 0},
        {{2.9f, 1.0f, 0.5f}, -1, 0, 0, 0},
    };
    const glm::vec3 centre{100.0f, 50.0f, -20.0f};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "scale " << c.scale.x << " x " << c.scale.z);
        EnemySpawner& s = spawner(centre, c.scale);
        s.PlayerEnter = false;
        // No interval and a high limit give a spawn on nearly every frame, enough draws for both
        // ends of the widest range to turn up.
        s.TimeSpawn = 0.0f;
        s.MaxObject = 1000;
        engine.stepFrames(300, kQuarter);
        ASSERT_GT(s.spawned().size(), 250u);

        std::set<int> xs, zs;
        for (const engine::Ref<engine::GameObject>& spawned : s.spawned()) {
            const glm::vec3 offset = spawned->transform().position() - centre;
            EXPECT_EQ(offset.y, 0.0f) << "nothing below to land on";
            EXPECT_EQ(offset.x, std::round(offset.x));
            EXPECT_EQ(offset.z, std::round(offset.z));
            xs.insert(static_cast<int>(offset.x));
            zs.insert(static_cast<int>(offset.z));
        }
        EXPECT_EQ(*xs.begin(), c.lowX);
        EXPECT_EQ(*xs.rbegin(), c.highX);
        EXPECT_EQ(*zs.begin(), c.lowZ);
        EXPECT_EQ(*zs.rbegin(), c.highZ);
        // Removes the spawner before the next case so that it does not go on spawning beside the
        // new one.
        engine.destroy(s.gameObject());
    }
}

TEST_F(EnemySpawnerTest, WorksOnlyWhileAPlayerIsNearerThanScaleX) {
    struct Case {
        const char* what;
        bool playerEnter;
        const char* tag;
        float distance;
        bool spawns;
    };
    // The comparison is strict, so a player at exactly 4.0 with a scale of 4 does not count. The
    // last case has no player at all and still spawns, because PlayerEnter is off.
    const Case cases[] = {
        {"inside the radius", true, "Player", 3.9f, true},
        {"on the radius", true, "Player", 4.0f, false},
        {"outside", true, "Player", 6.0f, false},
        {"other tag inside", true, "Untagged", 1.0f, false},
        {"no nearness needed", false, "Untagged", 50.0f, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        engine::GameObject& hero = make("Hero", {0.0f, 0.0f, c.distance}, c.tag);
        EnemySpawner& s = spawner({0.0f, 0.0f, 0.0f}, {4.0f, 1.0f, 4.0f});
        s.PlayerEnter = c.playerEnter;
        s.TimeSpawn = 1.0f;
        // Two seconds are enough for one spawn: the first frame is at 0.25 and the first frame
        // strictly later than 1.25 is 1.5.
        engine.stepSeconds(2.0f, kQuarter);
        EXPECT_EQ(s.OnActive, c.spawns);
        EXPECT_EQ(!s.spawned().empty(), c.spawns);
        engine.destroy(s.gameObject());
        engine.destroy(hero);
    }
}

TEST_F(EnemySpawnerTest, DrawsEachNextTemplateAmongAllOfThem) {
    // Starts with no templates; the three names are added before the first step, so the first draw
    // already sees the full list.
    EnemySpawner& s = spawner({0.0f, 0.0f, 0.0f}, {1.0f, 1.0f, 1.0f}, 0);
    for (const char* name : {"Crawler", "Runner", "Brute"}) s.Objectman.push_back(templateNamed(name));
    s.PlayerEnter = false;
    s.TimeSpawn = 0.0f;
    s.MaxObject = 1000;
    engine.stepFrames(60, kQuarter);
    ASSERT_GT(s.spawned().size(), 50u);
    // An even draw would give each name about 20 of the 60 frames, so a bound of 5 leaves wide
    // room for chance yet still catches a template that is never or hardly ever drawn.
    for (const char* name : {"Crawler", "Runner", "Brute"}) EXPECT_GT(rootsNamed(name).size(), 5u) << name;
}

TEST_F(EnemySpawnerTest, MissingDrawnTemplateStopsSpawning) {
    EnemySpawner& s = spawner({0.0f, 0.0f, 0.0f}, {1.0f, 1.0f, 1.0f}, 0);
    s.Objectman.push_back(nullptr);
    s.PlayerEnter = false;
    s.TimeSpawn = 0.0f;
    engine.stepSeconds(5.0f, kQuarter);
    EXPECT_TRUE(s.spawned().empty());
    // The spawner still counts as active: the range check passes and only the empty template keeps
    // it from creating anything.
    EXPECT_TRUE(s.OnActive);
}

TEST_F(EnemySpawnerTest, SpawnsStandOnTheGroundBelowTheBox) {
    engine::GameObject& ground = engine.createHeld("Ground");
    ground.transform().setPosition({0.0f, -7.5f, 0.0f});
    // The ground is 1 unit thick around y = -7.5, so its top, where the spawns must stand, is at
    // -7.0.
    ground.addComponent<engine::BoxCollider>()->size = {40.0f, 1.0f, 40.0f};
    engine.release(ground);
    EnemySpawner& s = spawner({0.0f, 3.0f, 0.0f}, {6.0f, 1.0f, 6.0f});
    s.PlayerEnter = false;
    s.TimeSpawn = 0.0f;
    engine.stepFrames(20, kQuarter);

    ASSERT_FALSE(s.spawned().empty());
    for (const engine::Ref<engine::GameObject>& spawned : s.spawned())
        EXPECT_NEAR(spawned->transform().position().y, -7.0f, 1e-3f);
    // x = 100 lies far beyond the ground, which reaches 20 units to each side, so the downward
    // search finds nothing.
    EXPECT_NEAR(s.DetectGround({100.0f, 3.0f, 0.0f}).y, 3.0f, 1e-6f) << "no ground: the point itself";
}

class EnemyFiringTest : public EnemyTestWorld {};

TEST_F(EnemyFiringTest, FirstEffectAfterPointThreeSecondsThenEveryHalfSecond) {
    engine::GameObject& muzzle = make("Muzzle", {1.0f, 2.0f, 3.0f});
    // The muzzle is turned so the check below means something: effects take its position but keep
    // the identity rotation.
    muzzle.transform().setLocalEulerAngles({0.0f, 90.0f, 0.0f});
    engine::GameObject& gun = engine.createHeld("Gun");
    auto* firing = gun.addComponent<Firing>();
    firing->firePoint = &muzzle;
    firing->effectToSpawn = templateNamed("Flash");
    engine.release(gun);

    // A sixteenth of a second is exact: the first frame is at 0.0625, the first effect due at 0.3625.
    constexpr float kFrame = 0.0625f;
    // Each pair of times brackets a due moment: nothing at 0.3125, one effect at 0.375, the next
    // at 0.875. The fifth is due 4 x 0.5 seconds after the first and is there at 2.375.
    const std::pair<double, std::size_t> checkpoints[] = {
        {0.3125, 0}, {0.375, 1}, {0.8125, 1}, {0.875, 2}, {2.375, 5}};
    for (const auto& [at, count] : checkpoints) {
        while (engine.time().time() < at) engine.step(kFrame);
        EXPECT_EQ(rootsNamed("Flash").size(), count) << "at " << at;
    }
    for (engine::GameObject* flash : rootsNamed("Flash")) {
        EXPECT_EQ(flash->transform().position(), glm::vec3(1.0f, 2.0f, 3.0f));
        EXPECT_EQ(flash->transform().rotation(), glm::quat(1.0f, 0.0f, 0.0f, 0.0f));
    }

    engine.destroy(muzzle);
    // A second would normally bring two more effects, so an unchanged count shows that the
    // repeating call survives the loss of its fire point without creating anything.
    engine.stepSeconds(1.0f, kFrame);
    EXPECT_EQ(rootsNamed("Flash").size(), 5u) << "no fire point, no effect";
}

}  // namespace
