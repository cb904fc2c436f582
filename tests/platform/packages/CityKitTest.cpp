/*
 * Loads city components from scene files written to a scratch directory, so that field checks,
 * building and colliders are tried the way a real scene uses them. The fixture registers the
 * component types and points the engine at the directory; each test then writes scenes/city.json
 * and loads it. One test expects refusals, one compares the built models with parts(), and one
 * casts rays at the props. parts() serves as the reference for what should stand in the scene.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/core/Engine.h"
#include "platform/core/SceneLoader.h"
#include "platform/packages/CityBuilding.h"
#include "platform/packages/CityCar.h"
#include "platform/packages/CitySkyline.h"
#include "platform/packages/CityStreet.h"
#include "platform/packages/CityTraffic.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/render/ModelRenderer.h"
#include "support/TempDir.h"

namespace engine {
namespace {

// City pieces as scene data: fields that cannot make a piece are refused with the field named.
class CityKitTest : public ::testing::Test {
protected:
    // The types are registered before a scene is loaded, since a scene names its components by
    // type. The build file lists no scenes because the tests load their own.
    void SetUp() override {
        assets.write("build.json", R"({"scenes": []})");
        engine.registry().add<CityBuilding>();
        engine.registry().add<CityCar>();
        engine.registry().add<CitySkyline>();
        engine.registry().add<CityStreet>();
        engine.registry().add<CityTraffic>();
        engine.setAssets(assets.path());
    }
    // Writes a scene with a single object, "Block", that carries one component. The fields are
    // pasted in as raw JSON, so they must be a complete object with its braces. Each call
    // overwrites the same file, and a LoadError passes through to the caller.
    void load(const std::string& type, const std::string& fields) {
        assets.write("scenes/city.json", R"({"objects": [{"name": "Block", "components": [{"type": ")" +
                                             type + R"(", "fields": )" + fields + "}]}]}");
        engine.loader().loadScene("scenes/city.json");
    }

    // Declared before the engine and therefore destroyed after it, so the directory outlasts the
    // engine that was pointed at it.
    testsupport::TempDir assets;
    Engine engine;
};

TEST_F(CityKitTest, ImpossibleFieldsAreRefusedWithTheirName) {
    // Each row breaks one rule and names the field to be blamed. Some rules span two fields: a
    // crossing at 19 on a 40 m street lies 1 m from its end at 20, a start offset must be less
    // than the loop length, so 50 of 50 is refused, and a minimum height above the maximum is
    // reported under maxHeight.
    const struct {
        const char* type;
        const char* fields;
        const char* field;
    } cases[] = {
        {"CityBuilding", R"({"floors": 0})", "floors"},
        {"CityBuilding", R"({"floorHeight": 1})", "floorHeight"},
        {"CityBuilding", R"({"width": 0})", "width"},
        {"CityBuilding", R"({"facade": "marble"})", "facade"},
        {"CityBuilding", R"({"tint": [1, 1.5, 1, 1]})", "tint"},
        {"CityBuilding", R"({"floors": 1, "width": 3, "depth": 3, "litWindows": 5})", "litWindows"},
        {"CityBuilding", R"({"width": 10, "passage": 9.5})", "passage"},
        {"CityStreet", R"({"lanes": 0})", "lanes"},
        {"CityStreet", R"({"length": 40, "crossingAt": 19})", "crossingAt"},
        {"CityStreet", R"({"clearFrom": 10, "clearTo": -10})", "clearTo"},
        {"CitySkyline", R"({"count": 2})", "count"},
        {"CitySkyline", R"({"minHeight": 80, "maxHeight": 40})", "maxHeight"},
        {"CityCar", R"({"seed": -1})", "seed"},
        {"CityTraffic", R"({"length": 0})", "length"},
        {"CityTraffic", R"({"length": 50, "startOffset": 50})", "startOffset"},
        {"CityTraffic", R"({"brakeDistance": -1})", "brakeDistance"},
    };
    for (const auto& c : cases) {
        try {
            load(c.type, c.fields);
            // Reached only when the load did not throw. It records a failure and lets the
            // remaining rows run.
            ADD_FAILURE() << c.type << " " << c.fields << " was accepted";
        } catch (const LoadError& error) {
            // The message must lead from file to object, type and field, for example
            // "scenes/city.json: Block: CityStreet: lanes: ". The wording after that is left open.
            const std::string expected =
                "scenes/city.json: Block: " + std::string(c.type) + ": " + c.field + ": ";
            EXPECT_NE(std::string(error.what()).find(expected), std::string::npos) << error.what();
        }
        // This also gives the next row a clean start, since each row loads an object of the same
        // name.
        EXPECT_EQ(engine.find("Block"), nullptr) << "nothing of a refused scene stays";
    }
}

TEST_F(CityKitTest, ALoadedPieceIsBuiltOnceWithTheFieldsOfTheScene) {
    load("CityStreet", R"({"seed": 3, "lanes": 3, "trees": 2, "parkedCars": 1})");
    const GameObject* block = engine.find("Block");
    ASSERT_NE(block, nullptr);
    // Counting vertices shows both kinds of mistake: a street built twice would double merged, and
    // a part left out would lower it.
    std::size_t drawn = 0, merged = 0;
    for (const CityPart& part : block->getComponent<CityStreet>()->parts())
        if (part.mesh != "none") drawn += MeshData::primitive(part.mesh).vertices.size();
    for (const auto& component : block->components())
        if (const auto* model = dynamic_cast<const ModelRenderer*>(component.get()))
            merged += model->mesh->vertices.size();
    EXPECT_EQ(merged, drawn) << "every drawn part is built into the models once";
    // Taken before the first frame, so that anything a later frame builds again shows up as
    // growth.
    const std::size_t children = block->children().size(), components = block->components().size();
    engine.step(1.0f / 60.0f);
    EXPECT_EQ(block->children().size(), children) << "later frames add nothing";
    EXPECT_EQ(block->components().size(), components) << "later frames add nothing";
}

// Shots come down from above at each kind of prop; each must stop on the top of what is drawn there,
// not on the ground or roof below it nor on nothing.
TEST_F(CityKitTest, ShotsAtPropsStopOnThem) {
    // The block stands 60 m to the side of the street, so both can be in one scene without sharing
    // ground.
    assets.write("scenes/city.json", R"({"objects": [
        {"name": "Street", "components": [{"type": "CityStreet", "fields": {"seed": 8, "length": 60,
            "lamps": 2, "trees": 2, "benches": 2, "parkedCars": 2}}]},
        {"name": "Block", "position": [60, 0, 0], "components": [{"type": "CityBuilding", "fields": {"seed": 3,
            "width": 20, "depth": 20, "floors": 4}}]}]})");
    engine.loader().loadScene("scenes/city.json");
    // parts() gives positions relative to the owning object, so the cases below carry that
    // object's world position to add back.
    const std::vector<CityPart> street = engine.find("Street")->getComponent<CityStreet>()->parts();
    const std::vector<CityPart> block = engine.find("Block")->getComponent<CityBuilding>()->parts();
    const struct {
        const std::vector<CityPart>* parts;
        glm::vec3 at;
        const char* top;  // the highest drawn part of the prop
    } cases[] = {{&street, {}, "LampPost"},         {&street, {}, "TreeTrunk"},
                 {&street, {}, "BenchBack"},        {&street, {}, "CarRoof"},
                 {&block, {60, 0, 0}, "Parapet"},   {&block, {60, 0, 0}, "Stairwell"},
                 {&block, {60, 0, 0}, "WaterTank"}, {&block, {60, 0, 0}, "AirUnit"}};
    for (const auto& c : cases) {
        int shots = 0;
        for (const CityPart& part : *c.parts) {
            if (part.name != c.top) continue;
            const glm::vec3 top = c.at + glm::vec3(part.position.x, part.top(), part.position.z);
            // The ray starts 50 m above the prop and runs 100 m, reaching 50 m below its top. A
            // shot that slips through a low prop can therefore still hit the ground, and then
            // fails on the height.
            const auto hit = engine.service<PhysicsWorld>().raycast(top + glm::vec3(0.0f, 50.0f, 0.0f),
                                                                    {0.0f, -1.0f, 0.0f}, 100.0f);
            ++shots;
            // Stops the test on a miss, because the next line reads the hit.
            ASSERT_TRUE(hit) << c.top << " let the shot through";
            EXPECT_NEAR(hit->point.y, top.y, 0.02f) << c.top;
        }
        // Without this, a prop the seed never placed would pass unchecked.
        EXPECT_GT(shots, 0) << c.top;
    }
}

}  // namespace
}  // namespace engine
