/*
 * Checks that a day light's preset reaches all it governs: the sun's colour, strength and
 * direction, the sky of the cameras and the share of lit windows in buildings. The fixture writes
 * a small scene as JSON, loads it through the engine and steps one frame, and the tests compare
 * the result with the preset's own numbers. Further tests compare the two presets, refuse unknown
 * names and read the window share without a scene file.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "platform/core/Engine.h"
#include "platform/core/SceneLoader.h"
#include "platform/packages/CityBuilding.h"
#include "platform/render/Camera.h"
#include "platform/render/DayLight.h"
#include "platform/render/Light.h"
#include "platform/render/ModelRenderer.h"
#include "support/TempDir.h"

namespace engine {
namespace {

// A scene lit by a day light listed first, a rig that waits switched off with its camera, and a
// building after the light.
class DayLightTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The scene text in load names DayLight, Camera and CityBuilding. It has no Light, so the
        // one the tests find on the sun was added by the day light.
        assets.write("build.json", R"({"scenes": []})");
        engine.registry().add<DayLight>();
        engine.registry().add<Light>();
        engine.registry().add<Camera>();
        engine.registry().add<CityBuilding>();
        engine.setAssets(assets.path());
    }
    void load(const std::string& preset, float heading) {
        // Clears the previous scene, so a test can load several presets in turn without meeting
        // two suns.
        for (GameObject* root : engine.roots()) engine.destroy(*root);
        // The preset is pasted in as it stands, so it must not contain quotes or backslashes. The
        // heading is written as a decimal number, 182 as 182.000000.
        assets.write("scenes/day.json", R"({"objects": [
            {"name": "Sun", "components": [{"type": "DayLight", "fields": {"preset": ")" +
                                            preset + R"(", "heading": )" + std::to_string(heading) + R"(}}]},
            {"name": "Rig", "active": false, "children": [{"name": "Eye", "components": [{"type": "Camera"}]}]},
            {"name": "Block", "components": [{"type": "CityBuilding",
                "fields": {"seed": 5, "floors": 6, "width": 14, "depth": 12, "litWindows": 2}}]}]})");
        engine.loader().loadScene("scenes/day.json");
        engine.step(1.0f / 60.0f);
    }
    // Walks the root objects itself, so the rig is found although it is switched off. Returns null
    // when no scene with a rig is loaded.
    GameObject* rig() const {
        for (GameObject* root : engine.roots())
            if (root->name() == "Rig") return root;
        return nullptr;
    }
    // The lit windows of the building as the scene's light had it built: its drawn
    // models hold exactly the parts of that light.
    int litWindows() {
        const GameObject& block = *engine.find("Block");
        // Works out the parts anew for the light now in force. If the building was built for
        // another share, the vertex totals below should differ.
        const std::vector<CityPart> parts =
            block.getComponent<CityBuilding>()->parts(DayLight::litWindowShare(engine));
        std::size_t drawn = 0, built = 0;
        int lit = 0;
        for (const CityPart& part : parts) {
            // A part with the mesh "none" draws nothing and has no vertices to count.
            if (part.mesh != "none") drawn += MeshData::primitive(part.mesh).vertices.size();
            lit += part.name == "LitWindow" ? 1 : 0;
        }
        for (const auto& component : block.components())
            if (const auto* model = dynamic_cast<const ModelRenderer*>(component.get()))
                built += model->mesh->vertices.size();
        EXPECT_EQ(built, drawn) << "the building was built for another light";
        return lit;
    }

    // Declared before the engine, so the asset directory is destroyed after it.
    testsupport::TempDir assets;
    Engine engine;
};

TEST_F(DayLightTest, EachPresetSetsTheSunTheSkyOfEveryCameraAndTheLitWindows) {
    const struct {
        const char* preset;
        // The heading 182 lies past the half turn on purpose: atan2 answers between -180 and 180,
        // so the check below expects remainder(182, 360), which is -178.
        float heading;
    } cases[] = {{"noon", 30.0f}, {"evening", 182.0f}};
    int noonWindows = 0;
    for (const auto& c : cases) {
        load(c.preset, c.heading);
        const DayLight::Preset& chosen = *DayLight::find(c.preset);
        const GameObject& sun = *engine.find("Sun");
        const Light* light = sun.getComponent<Light>();
        ASSERT_NE(light, nullptr) << c.preset << ": the day light brings its own light";
        EXPECT_EQ(light->color, chosen.sunColor) << c.preset;
        EXPECT_EQ(light->intensity, chosen.intensity) << c.preset;
        const glm::vec3 along = sun.transform().forward();
        // The sun shines downwards, so the y of its unit direction is negative; with the sign
        // turned, the arcsine gives the height above the horizon.
        EXPECT_NEAR(glm::degrees(std::asin(-along.y)), chosen.elevation, 1e-3f) << c.preset;
        EXPECT_NEAR(glm::degrees(std::atan2(along.x, along.z)), std::remainder(c.heading, 360.0f), 1e-3f);
        const Camera* eye = rig()->findChild("Eye")->getComponent<Camera>();
        EXPECT_EQ(eye->clearColor, chosen.sky) << c.preset << ": a rig switched off still gets the sky";
        // Counted inside the loop because the next load replaces the scene. After the loop the
        // evening scene is the one loaded, and the last check counts its windows.
        if (std::string(c.preset) == "noon") noonWindows = litWindows();
    }
    EXPECT_EQ(noonWindows, 2) << "noon lights the windows the building asks for";
    EXPECT_GT(litWindows(), noonWindows) << "the evening lights more";
}

TEST_F(DayLightTest, TheEveningSunStandsLowerAndWarmerThanNoon) {
    const DayLight::Preset& noon = *DayLight::find("noon");
    const DayLight::Preset& evening = *DayLight::find("evening");
    EXPECT_LT(evening.elevation, 0.5f * noon.elevation) << "long shadows";
    // Comparing blue to red measures warmth apart from brightness, so a dimmer light does not pass
    // as a warmer one.
    EXPECT_LT(evening.sunColor.b / evening.sunColor.r, noon.sunColor.b / noon.sunColor.r);
    EXPECT_LT(evening.sky.r + evening.sky.g, noon.sky.r + noon.sky.g) << "a deeper blue";
}

TEST_F(DayLightTest, AnUnknownPresetIsRefusedWithTheFieldNamed) {
    // An unknown word, a known name in the wrong case and an empty name must all be refused; none
    // may fall back to a default.
    for (const char* preset : {"dusk", "Noon", ""}) {
        try {
            load(preset, 0.0f);
            ADD_FAILURE() << "'" << preset << "' was accepted";
        } catch (const LoadError& error) {
            EXPECT_NE(std::string(error.what())
                          .find("scenes/day.json: Sun: DayLight: preset: must be one of noon, evening"),
                      std::string::npos)
                << error.what();
        }
        // A refused scene must leave no sun behind.
        EXPECT_EQ(engine.find("Sun"), nullptr);
    }
}

TEST(DayLightShare, ASceneWithoutADayLightLightsOnlyTheWindowsItAsks) {
    Engine engine;
    EXPECT_EQ(DayLight::litWindowShare(engine), 0.0f);
    GameObject& sun = engine.createObject("Sun");
    DayLight* day = sun.addComponent<DayLight>();
    // The preset is set directly on the component and no frame is stepped, so the share must
    // follow the field's current value.
    day->preset = "evening";
    EXPECT_EQ(DayLight::litWindowShare(engine), DayLight::find("evening")->litWindowShare);
    day->setEnabled(false);
    EXPECT_EQ(DayLight::litWindowShare(engine), 0.0f) << "a switched off day light asks for nothing";
}

}  // namespace
}  // namespace engine
