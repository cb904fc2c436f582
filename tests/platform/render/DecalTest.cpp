/*
 * Checks a decal's life through the real loading path: each test writes a small scene file into a
 * temporary directory, loads it through the engine and then steps time or switches objects off.
 * Results are read from the component's opacity and from the decal list that the render service
 * reports. Bad field values are expected to surface as load errors.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "platform/core/Engine.h"
#include "platform/core/SceneLoader.h"
#include "platform/render/Decal.h"
#include "platform/render/DecalSystem.h"
#include "support/TempDir.h"

namespace engine {
namespace {

constexpr float kFrame = 1.0f / 60.0f;

class DecalTest : public ::testing::Test {
protected:
    void SetUp() override {
        std::ofstream(dir.path() / "build.json") << R"({"scenes": []})";
        std::filesystem::create_directories(dir.path() / "scenes");
        engine.registry().add<Decal>();
        engine.setAssets(dir.path());
    }
    void loadWith(const std::string& fields) {
        // The temporary stream closes at the end of this statement, so the file is complete before
        // the loader opens it; a repeated call overwrites the previous scene.
        std::ofstream(dir.path() / "scenes/marks.json")
            << R"({"objects": [{"name": "Wall", "children": [{"name": "Mark", "components": [)"
            << R"({"type": "Decal", "fields": )" << fields << "}]}]}]}";
        engine.loader().loadScene("scenes/marks.json");
    }

    testsupport::TempDir dir;
    Engine engine;
};

TEST_F(DecalTest, AMarkStaysWholeFadesOverItsLastSecondThenRemovesItself) {
    loadWith(R"({"size": 0.3, "lifeSeconds": 4})");
    engine.step(kFrame);
    const Ref<Decal> mark = engine.find("Wall/Mark")->getComponent<Decal>();
    EXPECT_FLOAT_EQ(mark->size, 0.3f);
    // The mark's age goes to about 2.9 s, then 3.5 s, then 4.1 s of its 4 s life, so opacity reads
    // 1, then near 0.5, and the last step passes the end.
    engine.stepSeconds(2.9f, kFrame);
    EXPECT_FLOAT_EQ(mark->opacity(), 1.0f);
    engine.stepSeconds(0.6f, kFrame);
    EXPECT_NEAR(mark->opacity(), 0.5f, 0.05f);
    EXPECT_EQ(engine.service<engine::DecalSystem>().decals().size(), 1u);
    engine.stepSeconds(0.6f, kFrame);
    EXPECT_FALSE(mark);
    EXPECT_TRUE(engine.service<engine::DecalSystem>().decals().empty());
}

TEST_F(DecalTest, AHiddenMarkIsNotShown) {
    loadWith("{}");
    engine.step(kFrame);
    // Only the parent is switched off, and the list is read without another step, so the parent's
    // state must count at once.
    engine.find("Wall")->setActive(false);
    EXPECT_TRUE(engine.service<engine::DecalSystem>().decals().empty());
}

TEST_F(DecalTest, OutOfRangeFieldsAreRefusedWithTheirName) {
    const struct {
        const char* fields;
        const char* field;
    } cases[] = {
        {R"({"size": 0})", "size"},
        {R"({"color": [0, 0, 1.5, 1]})", "color"},
        {R"({"rimLight": -0.1})", "rimLight"},
        {R"({"lifeSeconds": 0})", "lifeSeconds"},
    };
    for (const auto& c : cases) {
        try {
            loadWith(c.fields);
            ADD_FAILURE() << c.fields << " was accepted";
        } catch (const LoadError& error) {
            const std::string expected =
                "scenes/marks.json: Wall/Mark: Decal: " + std::string(c.field) + ": ";
            EXPECT_NE(std::string(error.what()).find(expected), std::string::npos) << error.what();
        }
    }
}

}  // namespace
}  // namespace engine
