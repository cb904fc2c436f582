/*
 * Loads camera rigs from scene files written on the spot and checks the fields they end up with,
 * from default bindings to refused values. The fixture registers the component types, points the
 * engine at a temporary folder, and builds each scene around the rig fields a test passes in.
 * Default bindings and framing are checked after one engine step, stored values straight after
 * loading. One test instead uses the real assets, to frame a person created after the rig.
 */
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <string>

#include "app/Game.h"
#include "camera/CameraComponents.h"
#include "camera/SmoothCameraAdvanced.h"
#include "platform/core/ClassWideState.h"
#include "platform/core/ComponentRegistry.h"
#include "platform/core/Engine.h"
#include "platform/core/SceneLoader.h"
#include "platform/packages/ModelMarker.h"
#include "platform/render/Camera.h"
#include "platform/render/MeshRenderer.h"
#include "support/Refusal.h"
#include "support/TempDir.h"

namespace {

using nlohmann::json;

// Rigs as scene files write them: a 2 m tall marked pillar and a camera with a rig of the given fields.
class CameraSceneTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The rig is found through a static Instance(), which outlives an engine, so class-wide
        // state is cleared before each test.
        engine::ClassWideState::resetAll();
        dir.write("build.json", R"({"scenes": []})");
        // The scene names its components as text, so their types must be registered before
        // anything is loaded.
        engine::ComponentRegistry& registry = engine.registry();
        registerCameraComponents(registry);
        registry.add<engine::Camera>();
        registry.add<engine::MeshRenderer>();
        registry.add<engine::ModelMarker>();
        engine.setAssets(dir.path());
    }

    void load(const json& rig) {
        // Lists are spelled json::array because a braced list of pairs that begin with a string
        // would otherwise become an object. Shape is scaled 2 high and lifted by 1, so a centred
        // unit mesh stands from 0 to 2.
        const json objects = json::array(
            {{{"name", "Pillar"},
              {"components", json::array({{{"type", "ModelMarker"}}})},
              {"children", json::array({{{"name", "Shape"},
                                         {"position", {0, 1, 0}},
                                         {"scale", {1, 2, 1}},
                                         {"components", json::array({{{"type", "MeshRenderer"}}})}}})}},
             {{"name", "Lens"},
              {"components",
               json::array({{{"type", "Camera"}}, {{"type", "SmoothCameraAdvanced"}, {"fields", rig}}})}}});
        dir.write("scenes/t.json", json{{"objects", objects}}.dump());
        engine.loader().loadScene("scenes/t.json");
    }

    engine::Engine engine;
    testsupport::TempDir dir;
};

TEST_F(CameraSceneTest, ARigPlacedWithoutBindingsGetsTheDefaultsAndFocusesOnItsStoredTarget) {
    load({{"target", "Pillar"}});
    engine.step(1.0f / 60.0f);
    SmoothCameraAdvanced* rig = SmoothCameraAdvanced::Instance();
    ASSERT_NE(rig, nullptr);
    // Stops the test here if the defaults are missing, since the checks below index up to 4.
    ASSERT_EQ(rig->controls.size(), 5u);
    EXPECT_EQ(rig->controls[0].Target(), TargetEnum::Distance);
    EXPECT_EQ(rig->controls[0].MouseCode(), MouseCodeEnum::ScrollWheel);
    EXPECT_EQ(rig->controls[0].stepSize, 2.0f);
    EXPECT_EQ(rig->controls[3].keyCode, 276);
    EXPECT_EQ(rig->controls[3].stepSize, -1.0f);
    EXPECT_EQ(rig->controls[4].keyCode, 275);
    // The pillar's height of 2 plus 0.5.
    EXPECT_NEAR(rig->height.Current(), 2.5f, 1e-4f);
    EXPECT_NEAR(rig->distance.Current(), 3.0f, 1e-4f);
    EXPECT_EQ(rig->gameObject().parent(), engine.find("Pillar"));
}

// A person's model is built when the person is created, which may come after the rig.
TEST(CameraPersonTest, APersonCreatedAfterTheRigIsStillFramedByItsHeight) {
    engine::ClassWideState::resetAll();
    engine::Engine engine;
    prepareEngine(engine, SNIPER_TEST_ASSETS);
    engine::GameObject& lens = engine.createObject("Lens");
    lens.addComponent<engine::Camera>();
    SmoothCameraAdvanced& rig = *lens.addComponent<SmoothCameraAdvanced>();
    engine::GameObject& woman = engine.loader().instantiate(*engine.loader().prefab("Woman"));
    woman.addComponent<engine::ModelMarker>();
    // The rig exists before its target does, and the height is taken up in the step that follows.
    rig.target = &woman;
    engine.step(1.0f / 60.0f);
    const float h = woman.getComponent<engine::ModelMarker>()->height();
    // Without these bounds a model measured as 0 would still satisfy the last check with 0 + 0.5.
    EXPECT_GT(h, 1.4f);
    EXPECT_LT(h, 2.0f);
    EXPECT_NEAR(rig.height.Current(), h + 0.5f, 1e-4f);
}

TEST_F(CameraSceneTest, AStoredListAndStoredValuesAreKept) {
    // A list with one binding must stay at one, with no defaults added. The distance starts at 9,
    // outside its own range of 2 to 4.
    load({{"controls", json::array({{{"target", 3}, {"keyCode", 'w'}, {"stepSize", 0.5}}})},
          {"distance", {{"min", 2}, {"max", 4}, {"current", 9}}}});
    const SmoothCameraAdvanced& rig = *SmoothCameraAdvanced::Instance();
    ASSERT_EQ(rig.controls.size(), 1u);
    EXPECT_EQ(rig.controls[0].Target(), TargetEnum::PanY);
    EXPECT_EQ(rig.distance.Current(), 9.0f) << "kept until its first write";
    // Works on a copy, so the clamp to 4 shows without changing the rig.
    EXPECT_EQ((rig.distance + 0.0f).Current(), 4.0f);
}

TEST_F(CameraSceneTest, NonsenseIsRefusedWithTheFieldNamed) {
    // Entries that end in a colon fix the field's path and leave the wording after it open, which
    // is why the check searches for a part of the message. The path includes the list index, so
    // the writer of a scene can find the wrong entry.
    const struct {
        json fields;
        std::string message;
    } cases[] = {
        {{{"controls", json::array({{{"keyCode", 999}}})}}, "controls[0].keyCode: no key has the code 999"},
        {{{"controls", json::array({{{"target", 5}}})}}, "controls[0].target: "},
        {{{"translationType", 3}}, "translationType: "},
        {{{"bumper", {{"radius", 0}}}}, "bumper.radius: "},
    };
    for (const auto& c : cases) {
        // Each case overwrites the same scene file, and the loading error comes back as text
        // instead of ending the test.
        const std::string message = testsupport::refusal([&] { load(c.fields); });
        EXPECT_NE(message.find("Lens: SmoothCameraAdvanced: " + c.message), std::string::npos) << message;
    }
}

}  // namespace
