/*
 * Loads a small generated scene with a runner and a path, and checks when the runner's mover and
 * animator are started. The fixture writes the assets and registers the component types,
 * loadRunner() builds the scene from the parts asked for, and the tests step the engine in fixed
 * frames and read running() and moving(). Both helpers return false when their component is
 * absent, so a check for true also proves that the part exists.
 */
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <string>

#include "missions/TimedPathStart.h"
#include "platform/animation/Animator.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/SceneLoader.h"
#include "platform/core/Transform.h"
#include "platform/packages/PathMover.h"
#include "support/TempDir.h"

namespace {

using nlohmann::json;

// A fixed frame keeps the timing repeatable; two of them are the tolerance for the distance
// walked.
constexpr float kFrame = 0.05f;

class TimedPathStartTest : public ::testing::Test {
protected:
    void SetUp() override {
        dir.write("build.json", R"({"scenes": []})");
        // The controller has no transitions, so setting "Run" changes the parameter and nothing
        // else.
        dir.write("controllers/runner.json",
                  R"({"parameters": {"Run": "bool"}, "defaultState": "Idle",
                      "states": {"Idle": {"clip": "idle"}}, "transitions": []})");
        // The types have to be registered before loadRunner() loads a scene that names them.
        engine.registry().add<engine::Animator>();
        engine.registry().add<engine::PathMover>();
        engine.registry().add<TimedPathStart>();
        engine.setAssets(dir.path());
    }

    // A runner at the start of a 10 m path, with the parts it is given.
    void loadRunner(const json& timedStart, bool withMover = true, bool withAnimator = true) {
        json components = json::array();
        if (withAnimator)
            components.push_back({{"type", "Animator"}, {"fields", {{"controller", "runner"}}}});
        if (withMover)
            components.push_back({{"type", "PathMover"}, {"fields", {{"path", "Path"}, {"speed", 1}}}});
        components.push_back({{"type", "TimedPathStart"}, {"fields", timedStart}});
        // The path runs from A at the origin to B at x = 10. At speed 1 the runner's x equals the
        // seconds it has walked.
        const json objects = json::array({
            {{"name", "Runner"}, {"components", components}},
            {{"name", "Path"}, {"children", {{{"name", "A"}}, {{"name", "B"}, {"position", {10, 0, 0}}}}}},
        });
        dir.write("scenes/t.json", json{{"objects", objects}}.dump());
        engine.loader().loadScene("scenes/t.json");
    }
    engine::GameObject& runner() { return *engine.find("Runner"); }
    bool running() {
        const auto* anim = runner().getComponent<engine::Animator>();
        return anim && anim->GetBool("Run");
    }
    bool moving() {
        const auto* mover = runner().getComponent<engine::PathMover>();
        return mover && mover->moving();
    }

    testsupport::TempDir dir;
    engine::Engine engine;
};

TEST_F(TimedPathStartTest, PlaysTimeToStartSecondsOfGameTimeAfterItsFirstFrame) {
    loadRunner({{"IsStartWithTime", true}, {"TimeToStart", 2}});
    // Five seconds of frames pass with game time standing still. A wait counted in real time would
    // already be over.
    engine.time().setTimeScale(0.0f);
    engine.stepSeconds(5.0f, kFrame);
    EXPECT_FALSE(moving() || running()) << "standing game time holds the start";

    engine.time().setTimeScale(1.0f);
    engine.stepSeconds(1.9f, kFrame);
    EXPECT_FALSE(moving() || running());
    EXPECT_EQ(runner().transform().position().x, 0.0f);

    // This takes game time from 1.9 to 2.1 seconds, just across the wait of 2.
    engine.stepSeconds(0.2f, kFrame);
    EXPECT_TRUE(moving());
    EXPECT_TRUE(running());
    // Game time is now about 3.1 seconds, so the runner should stand near x = 1.1.
    engine.stepSeconds(1.0f, kFrame);
    // Walking at 1 m/s since about 2 s of game time.
    EXPECT_NEAR(runner().transform().position().x, engine.time().time() - 2.0, 2 * kFrame + 1e-3);
}

TEST_F(TimedPathStartTest, WithoutTheTimedStartOnlyABindingPlaysIt) {
    loadRunner({{"IsStartWithTime", false}, {"TimeToStart", 1}});
    engine.stepSeconds(3.0f, kFrame);
    EXPECT_FALSE(moving() || running());
    ASSERT_TRUE(runner().getComponent<TimedPathStart>()->callOperation("Play"));
    engine.step(kFrame);
    EXPECT_TRUE(moving());
    EXPECT_TRUE(running());
}

TEST_F(TimedPathStartTest, AMissingMoverOrAnimatorSkipsOnlyItsOwnPart) {
    loadRunner({{"IsStartWithTime", true}, {"TimeToStart", 1}}, false, true);
    engine.stepSeconds(1.5f, kFrame);
    EXPECT_TRUE(running()) << "no mover: the animator still runs";

    // The first scene's objects stay loaded. Renaming them makes "Runner" and "Path" find the
    // objects of the second load.
    engine.find("Runner")->setName("Gone");
    engine.find("Path")->setName("OldPath");
    loadRunner({{"IsStartWithTime", true}, {"TimeToStart", 1}}, true, false);
    engine.stepSeconds(1.5f, kFrame);
    EXPECT_TRUE(moving()) << "no animator: the mover still starts";
}

TEST_F(TimedPathStartTest, ANegativeWaitIsRefusedAtLoad) {
    try {
        loadRunner({{"IsStartWithTime", true}, {"TimeToStart", -1}});
        FAIL() << "accepted";
    } catch (const engine::LoadError& error) {
        // Searching backwards from position 0 can match only at the very start, so the message has
        // to begin with the scene, object and field.
        EXPECT_EQ(std::string(error.what())
                      .rfind("scenes/t.json: Runner: TimedPathStart: TimeToStart: must lie between 0", 0),
                  0u)
            << error.what();
    }
}

}  // namespace
