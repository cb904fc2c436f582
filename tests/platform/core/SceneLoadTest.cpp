/*
 * Checks how scene loads run across frames: staged ones, held until services and the device are
 * ready, and unstaged ones, finished in one step. The fixture writes a build list and three small
 * scenes to a temporary folder and points an engine at it. Components in those scenes write their
 * hooks to a shared journal, while test services count how often they are asked. Most tests
 * request a load by name, step the engine, then compare journal, call counts and reported
 * progress. The last one drives the loading object directly, without frames.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "platform/core/Engine.h"
#include "platform/core/SceneLoad.h"
#include "platform/core/SceneLoader.h"
#include "support/Refusal.h"
#include "support/TempDir.h"

namespace engine {
namespace {

using Journal = std::vector<std::string>;

Journal& journal() {
    // One list for the whole process, so the fixture clears it before each test.
    static Journal entries;
    return entries;
}

// Notes each hook with its object's path, so a test sees which scene ran what.
class Marker final : public Component {
    SNIPER_COMPONENT(Marker)

public:
    int value = 0;

    void reflect(FieldVisitor& v) override { field(v, "Value", value); }
    void onCreated() override { note("created"); }
    void onStart() override { note("start"); }
    void onUpdate() override { note("update"); }
    void onDestroy() override { note("destroy"); }

private:
    void note(const std::string& hook) { journal().push_back(gameObject().path() + "." + hook); }
};

// Answers "not ready" a set number of times, noting the roots it was shown each time.
class Preparer final : public Service {
public:
    int waits = 0;
    int calls = 0;
    std::vector<std::vector<std::string>> seen;

    bool prepareScene(const std::vector<GameObject*>& roots) override {
        ++calls;
        // Names are copied out instead of keeping pointers, so the list can still be read once a
        // dropped scene's objects are gone.
        std::vector<std::string> names;
        for (const GameObject* root : roots) names.push_back(root->name());
        seen.push_back(names);
        // With waits at 2 the answers are false, false, true: a load needs waits + 1 calls.
        return calls > waits;
    }
};

// Ready at the first call; the count shows whether it is asked again while another service still
// holds the load.
class LastService final : public Service {
public:
    int calls = 0;
    bool prepareScene(const std::vector<GameObject*>&) override {
        ++calls;
        return true;
    }
};

constexpr float kFrame = 1.0f / 60.0f;

class SceneLoadTest : public ::testing::Test {
protected:
    SceneLoadTest() {
        journal().clear();
        engine.registry().add<Marker>();
        dir.write("build.json", R"({"scenes": [{"name": "Yard", "file": "scenes/yard.json"},
                                               {"name": "Hall", "file": "scenes/hall.json"},
                                               {"name": "Broken", "file": "scenes/broken.json"}]})");
        dir.write("scenes/yard.json", R"({"objects": [
            {"name": "Gate", "components": [{"type": "Marker", "fields": {"Value": 1}}]},
            {"name": "Well", "components": [{"type": "Marker"}],
             "children": [{"name": "Bucket", "components": [{"type": "Marker"}]}]}]})");
        dir.write("scenes/hall.json",
                  R"({"objects": [{"name": "Door", "components": [{"type": "Marker"}]}]})");
        // The first object is sound and only the second is refused, so a failed load has something
        // to clear away.
        dir.write("scenes/broken.json", R"({"objects": [
            {"name": "Fine", "components": [{"type": "Marker"}]},
            {"name": "Bad", "components": [{"type": "Marker", "fields": {"Value": "three"}}]}]})");
        engine.setAssets(dir.path());
    }

    // Declared before the engine, so the folder is still there while the engine is torn down.
    testsupport::TempDir dir;
    Engine engine;
    // The initializer uses the engine, so this must stay below it.
    Preparer& preparer = engine.addService<Preparer>();
};

TEST_F(SceneLoadTest, StagedLoadHoldsTheSceneUntilEveryServiceIsReadyWithTheClocksStill) {
    LastService& last = engine.addService<LastService>();
    preparer.waits = 2;
    engine.scenes().setStaged(true);
    engine.scenes().load("Yard");
    std::vector<float> fractions;
    // Two frames match the two refusals set above; the step after the loop gets the first yes.
    for (int frame = 0; frame < 2; ++frame) {
        engine.step(kFrame);
        const SceneLoading& loading = engine.scenes().loading();
        EXPECT_FALSE(loading.done);
        EXPECT_EQ(loading.scene, "Yard");
        EXPECT_EQ(loading.step, "prepare");
        fractions.push_back(loading.fraction);
        EXPECT_TRUE(journal().empty()) << "no hook runs on a scene still held";
        EXPECT_EQ(engine.find("Gate"), nullptr);
        EXPECT_EQ(engine.time().time(), 0.0);
        EXPECT_EQ(engine.time().unscaledTime(), 0.0);
    }
    EXPECT_EQ(preparer.calls, 2) << "asked once a frame";
    EXPECT_EQ(last.calls, 1) << "a service that answered ready is not asked again";

    engine.step(kFrame);
    EXPECT_TRUE(engine.scenes().loading().done);
    EXPECT_EQ(engine.scenes().loading().fraction, 1.0f);
    EXPECT_GE(engine.scenes().loading().fraction, fractions.back());
    EXPECT_EQ(preparer.seen.back(), (std::vector<std::string>{"Gate", "Well"}));
    EXPECT_NE(engine.find("Well/Bucket"), nullptr);
    // Hooks go in rounds: all created, then all started, then all updated, each in file order with
    // a parent ahead of its child.
    EXPECT_EQ(journal(),
              (Journal{"Gate.created", "Well.created", "Well/Bucket.created", "Gate.start", "Well.start",
                       "Well/Bucket.start", "Gate.update", "Well.update", "Well/Bucket.update"}))
        << "released and played in the frame the load ends";
    EXPECT_FLOAT_EQ(static_cast<float>(engine.time().time()), kFrame) << "one frame of the scene has passed";

    engine.step(kFrame);
    EXPECT_EQ(preparer.calls, 3) << "a started scene is not prepared again";
}

// The window's own preparation (shaders built ahead) holds a load as a service does.
TEST_F(SceneLoadTest, StagedLoadWaitsForTheDeviceAndAsksItOnceAFrameUntilReady) {
    int asked = 0;
    // Answers no twice and yes on the third call. The count goes back to 0 for each scene, so Hall
    // has to wait as long as Yard did.
    engine.hooks().prepareScene = [&asked] { return ++asked > 2; };
    engine.scenes().setStaged(true);
    for (const auto& [scene, root] : {std::pair{"Yard", "Gate"}, std::pair{"Hall", "Door"}}) {
        asked = 0;
        engine.scenes().load(scene);
        for (int frame = 1; frame <= 2; ++frame) {
            engine.step(kFrame);
            EXPECT_EQ(asked, frame) << scene;
            EXPECT_FALSE(engine.scenes().loading().done) << scene << ": held while the device is not ready";
            EXPECT_EQ(engine.find(root), nullptr) << scene;
        }
        engine.step(kFrame);
        EXPECT_NE(engine.find(root), nullptr) << scene;
        engine.step(kFrame);
        EXPECT_EQ(asked, 3) << scene << ": not asked once it answered ready";
    }
}

TEST_F(SceneLoadTest, UnstagedLoadWaitsForTheServicesAndStartsInOneStep) {
    preparer.waits = 3;
    engine.scenes().load("Yard");
    engine.step(kFrame);
    // Three refusals and one yes, all within a single step: an unstaged load goes on asking
    // instead of giving the frame back.
    EXPECT_EQ(preparer.calls, 4);
    EXPECT_TRUE(engine.scenes().loading().done);
    ASSERT_NE(engine.find("Gate"), nullptr);
    EXPECT_EQ(engine.find("Gate")->getComponent<Marker>()->value, 1);
    EXPECT_EQ(journal().back(), "Well/Bucket.update");
}

TEST_F(SceneLoadTest, LoadAskedForDuringAnotherDropsWhatTheOtherBuilt) {
    GameObject& kept = engine.createObject("Kept");
    engine.keepAcrossLoads(kept);
    engine.scenes().setStaged(true);
    // One refusal keeps Yard waiting, not yet started, when Hall is asked for.
    preparer.waits = 1;
    engine.scenes().load("Yard");
    engine.step(kFrame);
    engine.scenes().load("Hall");
    // Counting from 0 again makes Hall wait too: the first of the two steps gets a no, the second
    // a yes and runs one update.
    preparer.calls = 0;
    engine.stepFrames(2);
    EXPECT_EQ(engine.scenes().activeName(), "Hall");
    EXPECT_TRUE(engine.scenes().loading().done);
    EXPECT_EQ(preparer.seen.back(), std::vector<std::string>{"Door"});
    EXPECT_EQ(engine.find("Gate"), nullptr);
    EXPECT_NE(engine.find("Kept"), nullptr);
    std::vector<std::string> roots;
    for (const GameObject* root : engine.roots()) roots.push_back(root->name());
    EXPECT_EQ(roots, (std::vector<std::string>{"Kept", "Door"}));
    EXPECT_EQ(journal(), (Journal{"Door.created", "Door.start", "Door.update"}))
        << "the dropped scene never ran a hook, not even its destroy";
}

TEST_F(SceneLoadTest, BrokenSceneFailsAsAnImmediateLoadDoesAndLeavesNothing) {
    const std::string immediate =
        testsupport::refusal([&] { engine.loader().loadScene("scenes/broken.json"); });
    // Searching backwards from position 0 only tests the start of the text, so the wording after
    // the field name is left open here.
    EXPECT_EQ(immediate.rfind("scenes/broken.json: Bad: Marker: Value: ", 0), 0u) << immediate;
    for (const bool staged : {false, true}) {
        SCOPED_TRACE(staged ? "staged" : "unstaged");
        engine.scenes().setStaged(staged);
        engine.scenes().load("Broken");
        // The failure may come in any of these frames, but its text has to match the immediate
        // load's word for word.
        const std::string failed = testsupport::refusal([&] {
            for (int frame = 0; frame < 10; ++frame) engine.step(kFrame);
        });
        EXPECT_EQ(failed, immediate);
        engine.step(kFrame);
        EXPECT_TRUE(engine.roots().empty());
        EXPECT_TRUE(engine.scenes().loading().done);
        EXPECT_TRUE(journal().empty());
        engine.scenes().load("Hall");
        engine.stepFrames(2);
        ASSERT_NE(engine.find("Door"), nullptr) << "the next load goes ahead";
        // The next pass expects no roots and an empty journal, so this one's scene and notes are
        // cleared away.
        engine.destroy(*engine.find("Door"));
        journal().clear();
    }
}

TEST_F(SceneLoadTest, PastDeadlineStillMakesProgressOnePieceAtATime) {
    SceneLoad load(engine, engine.loader(), "Yard", "scenes/yard.json");
    // Taken once before the first advance, so each call starts with its deadline already gone.
    const auto past = SceneLoad::Clock::now();
    float fraction = load.progress().fraction;
    int calls = 0;
    while (!load.advance(past)) {
        // Counts only the calls that left the load unfinished, not the last one that returns true.
        // The pieces listed below add up as 1 + 2 + 3 + 1 = 7.
        ++calls;
        ASSERT_LT(calls, 50);
        EXPECT_GT(load.progress().fraction, fraction) << "at " << load.progress().step;
        fraction = load.progress().fraction;
    }
    // Parse, two objects, three sets of fields and the services each took a call of their own.
    EXPECT_GE(calls, 7);
    EXPECT_TRUE(load.progress().done);
    EXPECT_NE(engine.find("Well/Bucket"), nullptr);
}

}  // namespace
}  // namespace engine
