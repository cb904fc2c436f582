/*
 * Tests particle emission, ageing, motion and limits, first on emitters built in code and then on
 * ones read from scene files. In the first group a test sets the fields, calls Play() and steps
 * the engine, then compares live particles with counts worked out from burst, rate and elapsed
 * time. The second group writes a scene to a temporary folder and loads it, checking that good
 * values take effect and that bad ones stop the load with an error naming the field.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "platform/core/Engine.h"
#include "platform/core/SceneLoader.h"
#include "platform/particles/ParticleEmitter.h"
#include "platform/particles/ParticleSystem.h"
#include "support/TempDir.h"

namespace engine {
namespace {

constexpr float kFrame = 1.0f / 60.0f;

class ParticleEmitterTest : public ::testing::Test {
protected:
    // A fixed seed makes the random directions the same on each run.
    void SetUp() override { engine.random().seed(3); }

    // An emitter at `position` facing +Z with long-lived, motionless particles.
    ParticleEmitter& emitter(glm::vec3 position = glm::vec3(0.0f)) {
        GameObject& object = engine.createObject("Effect");
        object.transform().localPosition = position;
        auto* e = object.addComponent<ParticleEmitter>();
        // A lifetime far beyond the stepped times means that no particle expires unless a test
        // shortens it, so live counts equal what was emitted.
        e->startLifetime = 100.0f;
        e->startSpeed = 0.0f;
        // Gets the new object's first frame over with, so that the caller's timings count from its
        // own Play().
        engine.step(kFrame);
        return *e;
    }

    Engine engine;
};

TEST_F(ParticleEmitterTest, BurstAndRateEmitForOneCycleThenStop) {
    ParticleEmitter& e = emitter();
    e.burstCount = 10;
    e.rateOverTime = 50.0f;
    e.duration = 1.0f;
    e.Play();
    EXPECT_EQ(e.liveCount(), 10) << "the burst leaves at once";
    engine.stepSeconds(0.5f, kFrame);
    // 10 from the burst plus 50 per second for half a second makes 35; the full one-second cycle
    // adds 50 to the burst, giving 60. The tolerance of 1 allows for where a frame ends.
    EXPECT_NEAR(e.liveCount(), 35, 1);
    engine.stepSeconds(0.6f, kFrame);
    EXPECT_NEAR(e.liveCount(), 60, 1) << "the rate runs only for the cycle";
    EXPECT_FALSE(e.isPlaying());
    engine.stepSeconds(1.0f, kFrame);
    EXPECT_NEAR(e.liveCount(), 60, 1);
    EXPECT_EQ(engine.service<engine::ParticleSystem>().liveCount(), e.liveCount());
}

TEST_F(ParticleEmitterTest, ParticlesExpireAtTheEndOfTheirLifetime) {
    ParticleEmitter& e = emitter();
    e.burstCount = 5;
    e.startLifetime = 0.5f;
    // The cycle is long over at 0.45 s, so isAlive() is true there because of the living particles
    // and not because the emitter still plays.
    e.duration = 0.1f;
    e.Play();
    engine.stepSeconds(0.45f, kFrame);
    EXPECT_EQ(e.liveCount(), 5);
    EXPECT_TRUE(e.isAlive());
    engine.stepSeconds(0.1f, kFrame);
    EXPECT_EQ(e.liveCount(), 0);
    EXPECT_FALSE(e.isAlive());
}

TEST_F(ParticleEmitterTest, SizeAndColourFollowTheLife) {
    ParticleEmitter& e = emitter();
    e.burstCount = 1;
    e.startLifetime = 2.0f;
    e.startSize = 0.2f;
    e.endSize = 1.0f;
    e.startColor = {1.0f, 0.8f, 0.0f, 1.0f};
    e.endColor = {0.2f, 0.0f, 0.0f, 0.0f};
    e.Play();
    const Particle& born = e.particles().front();
    EXPECT_FLOAT_EQ(e.sizeAt(born), 0.2f);
    EXPECT_EQ(e.colorAt(born), e.startColor);
    engine.stepSeconds(1.5f, kFrame);
    // At 1.5 s of 2.0 s the particle is 0.75 through its life. Size goes from 0.2 to 0.2 + 0.75 *
    // 0.8 = 0.8, red from 1 to 0.4, green from 0.8 to 0.2 and alpha from 1 to 0.25.
    const Particle& old = e.particles().front();
    EXPECT_NEAR(e.sizeAt(old), 0.8f, 1e-3f);
    const glm::vec4 colour = e.colorAt(old);
    EXPECT_NEAR(colour.r, 0.4f, 1e-3f);
    EXPECT_NEAR(colour.g, 0.2f, 1e-3f);
    EXPECT_NEAR(colour.a, 0.25f, 1e-3f);
}

TEST_F(ParticleEmitterTest, ParticlesLeaveAlongTheConeAndFallUnderGravity) {
    ParticleEmitter& e = emitter({0.0f, 10.0f, 0.0f});
    // A quarter turn about the y axis carries the emitter's +Z onto +X, so speed shows up in x and
    // the fall in y stays separate.
    e.gameObject().transform().localRotation = glm::angleAxis(glm::radians(90.0f), glm::vec3(0, 1, 0));
    e.burstCount = 1;
    e.startSpeed = 4.0f;
    e.spreadAngle = 0.0f;
    e.gravity = 10.0f;
    e.Play();
    EXPECT_NEAR(e.particles().front().velocity.x, 4.0f, 1e-4f) << "the object's forward";
    engine.stepSeconds(1.0f, kFrame);
    const Particle& p = e.particles().front();
    EXPECT_NEAR(p.position.x, 4.0f, 1e-3f);
    // Falling for 1 s at 10 gives 5 m, from 10 down to 5. The wider tolerance leaves room for
    // motion being added up frame by frame.
    EXPECT_NEAR(p.position.y, 5.0f, 0.1f) << "half g t squared below the start";

    e.spreadAngle = 30.0f;
    e.burstCount = 200;
    e.gravity = 0.0f;
    e.Play();
    // Particle 0 is left over from the first Play() and has been falling, so the loop begins at 1.
    // With speed 4, velocity.x / 4 is the cosine of the angle off the axis and may not drop below
    // cos 30.
    for (std::size_t i = 1; i < e.particles().size(); ++i)
        EXPECT_GE(e.particles()[i].velocity.x / 4.0f, std::cos(glm::radians(30.0f)) - 1e-4f);
}

TEST_F(ParticleEmitterTest, SimulationRunsOnTheScaledClock) {
    ParticleEmitter& e = emitter();
    e.rateOverTime = 60.0f;
    // Looping keeps the emitter running however long the cycle is, so only the clock can hold
    // emission back.
    e.looping = true;
    e.Play();
    engine.time().setTimeScale(0.0f);
    engine.stepSeconds(1.0f, kFrame);
    EXPECT_EQ(e.liveCount(), 0) << "paused: nothing emitted";
    engine.time().setTimeScale(0.5f);
    engine.stepSeconds(1.0f, kFrame);
    // One second at half speed is 0.5 s of emitter time, and 60 per second then gives 30.
    EXPECT_NEAR(e.liveCount(), 30, 1);
}

TEST_F(ParticleEmitterTest, LoopingBurstsEveryCycleWithinTheCap) {
    ParticleEmitter& e = emitter();
    e.burstCount = 4;
    e.duration = 0.25f;
    e.looping = true;
    e.maxParticles = 10;
    e.Play();
    engine.stepSeconds(0.3f, kFrame);
    // Bursts at 0 and 0.25 s give 8. The next would make 12, so only 2 of its 4 particles fit
    // under the cap; the emitter goes on playing while full.
    EXPECT_EQ(e.liveCount(), 8);
    engine.stepSeconds(1.0f, kFrame);
    EXPECT_EQ(e.liveCount(), 10);
    EXPECT_TRUE(e.isPlaying());
}

TEST_F(ParticleEmitterTest, PlayStartsEmittersBelowAndDeactivationClearsThem) {
    ParticleEmitter& parent = emitter();
    GameObject& child = engine.createObject("Sparks", &parent.gameObject());
    auto* sparks = child.addComponent<ParticleEmitter>();
    sparks->burstCount = 3;
    parent.burstCount = 2;
    parent.Play();
    // The child was added after the parent's first frame and has had none of its own, yet Play()
    // on the parent starts it at once.
    EXPECT_EQ(sparks->liveCount(), 3);
    EXPECT_EQ(engine.service<engine::ParticleSystem>().liveCount(), 5);
    // Deactivating the parent reaches the child too: the system's total falls from 5 to 0 and both
    // stop.
    parent.gameObject().setActive(false);
    EXPECT_EQ(engine.service<engine::ParticleSystem>().liveCount(), 0);
    EXPECT_FALSE(sparks->isPlaying());
    parent.Play();
    EXPECT_EQ(parent.liveCount(), 0) << "an inactive emitter does not start";
}

// Scene files describe emitters; nonsense values are refused with the field named.
class ParticleSceneTest : public ::testing::Test {
protected:
    void SetUp() override {
        write("build.json", R"({"scenes": []})");
        engine.registry().add<ParticleEmitter>();
        engine.setAssets(dir.path());
    }
    void write(const std::string& file, const std::string& text) const {
        std::filesystem::create_directories((dir.path() / file).parent_path());
        std::ofstream(dir.path() / file) << text;
    }
    void loadWith(const std::string& fields) {
        // `fields` is pasted in as a complete JSON object. The emitter sits on a nested object so
        // that error messages have a path, Fx/Flash, to report.
        write("scenes/fx.json", R"({"objects": [{"name": "Fx", "children": [{"name": "Flash", "components": [
            {"type": "ParticleEmitter", "fields": )" +
                                    fields + "}]}]}]}");
        engine.loader().loadScene("scenes/fx.json");
    }

    testsupport::TempDir dir;
    Engine engine;
};

TEST_F(ParticleSceneTest, DescriptionLoadsAndPlaysOnStart) {
    loadWith(R"({"burstCount": 6, "startLifetime": 0.3, "startColor": [1, 0.9, 0.5, 1],
                 "endSize": 0.4, "playOnStart": true, "additive": true})");
    auto* e = engine.find("Fx/Flash")->getComponent<ParticleEmitter>();
    EXPECT_TRUE(e->additive);
    EXPECT_FLOAT_EQ(e->endSize, 0.4f);
    // Loading alone emits nothing; playOnStart takes effect in the first frame after it.
    EXPECT_EQ(e->liveCount(), 0);
    engine.step(kFrame);
    EXPECT_EQ(e->liveCount(), 6);
    engine.stepSeconds(0.35f, kFrame);
    EXPECT_EQ(e->liveCount(), 0);
}

TEST_F(ParticleSceneTest, OutOfRangeFieldsAreRefusedWithTheirName) {
    // Each entry holds one bad value and the name expected in the message. Zero is refused for the
    // lifetime, the duration and the particle cap, while the rate, burst, speed and end size are
    // tried with negatives.
    const struct {
        const char* fields;
        const char* field;
    } cases[] = {
        {R"({"rateOverTime": -1})", "rateOverTime"},
        {R"({"burstCount": -2})", "burstCount"},
        {R"({"startLifetime": 0})", "startLifetime"},
        {R"({"startSpeed": -3})", "startSpeed"},
        {R"({"speedVariation": 1.5})", "speedVariation"},
        {R"({"spreadAngle": 181})", "spreadAngle"},
        {R"({"endSize": -0.1})", "endSize"},
        {R"({"startColor": [1, 2, 0, 1]})", "startColor"},
        {R"({"endColor": [0, 0, 0, -1]})", "endColor"},
        {R"({"duration": 0})", "duration"},
        {R"({"maxParticles": 0})", "maxParticles"},
        {R"({"shape": "star"})", "shape"},
    };
    for (const auto& c : cases) {
        try {
            loadWith(c.fields);
            // Reached only if loading did not throw; without it an accepted bad value would pass
            // unnoticed.
            ADD_FAILURE() << c.fields << " was accepted";
        } catch (const LoadError& error) {
            // The expected text runs from file to object path, component and field, and the
            // closing colon makes sure that the whole field name matches.
            const std::string expected =
                "scenes/fx.json: Fx/Flash: ParticleEmitter: " + std::string(c.field) + ": ";
            EXPECT_NE(std::string(error.what()).find(expected), std::string::npos) << error.what();
        }
        // The load fails after parsing has begun, so this checks that no half-built object stays
        // behind to be found by the next case.
        EXPECT_EQ(engine.find("Fx"), nullptr) << "nothing of a refused scene stays";
    }
}

}  // namespace
}  // namespace engine
