#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <string>
#include <vector>

#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/packages/CityBuilding.h"
#include "platform/physics/BoxCollider.h"
#include "platform/render/ModelRenderer.h"

namespace engine {
namespace {

bool same(const std::vector<CityPart>& a, const std::vector<CityPart>& b) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i)
        if (a[i].name != b[i].name || a[i].position != b[i].position || a[i].scale != b[i].scale ||
            a[i].color != b[i].color)
            return false;
    return true;
}

std::vector<CityPart> named(const std::vector<CityPart>& parts, const std::string& name) {
    std::vector<CityPart> out;
    std::copy_if(parts.begin(), parts.end(), std::back_inserter(out),
                 [&name](const CityPart& part) { return part.name == name; });
    return out;
}

TEST(CityBuildingTest, ASeedGivesTheSameBuildingEveryTimeAndAnotherSeedAnotherOne) {
    CityBuilding building;
    building.seed = 7;
    const std::vector<CityPart> first = building.parts();
    EXPECT_TRUE(same(first, building.parts()));
    building.seed = 8;
    EXPECT_FALSE(same(first, building.parts())) << "props, lit windows and the door move with the seed";
}

// Body, window bands and parapet stack up to the floors; each band's texture shows one row per floor.
TEST(CityBuildingTest, FloorsMakeTheHeightWithTheParapetOnTopAndOneWindowRowPerFloor) {
    const struct {
        int floors;
        float floorHeight;
        float width;
        float parapet;
    } cases[] = {
        {10, 3.0f, 24.0f, 0.9f}, {1, 2.5f, 3.0f, 0.5f}, {80, 6.0f, 8.0f, 3.0f}, {13, 3.2f, 40.0f, 0.0f}};
    for (const auto& c : cases) {
        CityBuilding building;
        building.floors = c.floors;
        building.floorHeight = c.floorHeight;
        building.width = c.width;
        building.parapetHeight = c.parapet;
        const float tall = static_cast<float>(c.floors) * c.floorHeight;
        const std::vector<CityPart> parts = building.parts();
        const CityPart body = named(parts, "Body").at(0);
        EXPECT_NEAR(body.bottom(), 0.0f, 1e-4f) << c.floors;
        EXPECT_NEAR(body.top(), tall, 1e-3f) << c.floors;
        const std::vector<CityPart> parapets = named(parts, "Parapet");
        EXPECT_EQ(parapets.size(), c.parapet > 0.0f ? 4u : 0u);
        for (const CityPart& parapet : parapets) {
            EXPECT_NEAR(parapet.bottom(), tall, 1e-3f) << c.floors;
            EXPECT_NEAR(parapet.top(), tall + c.parapet, 1e-3f) << c.floors;
        }
        float rows = 0.0f;
        for (const CityPart& band : named(parts, "Windows")) {
            EXPECT_NEAR(band.tiling * 4.0f, band.scale.y / c.floorHeight, 1e-3f) << "rows match floors";
            rows += band.scale.y / c.floorHeight;
        }
        EXPECT_NEAR(rows, 2.0f * static_cast<float>(c.floors), 1e-3f) << "two slabs cover every floor";
    }
}

TEST(CityBuildingTest, PartCountStaysBoundedAtTheLimitsOfItsFields) {
    CityBuilding building;
    building.floors = 80;
    building.floorHeight = 2.5f;
    building.width = 200.0f;
    building.depth = 3.0f;
    building.litWindows = 24;
    for (int seed = 0; seed < 20; ++seed) {
        building.seed = seed;
        const std::vector<CityPart> parts = building.parts();
        EXPECT_LE(parts.size(), 60u) << seed;
        EXPECT_EQ(named(parts, "LitWindow").size(), 24u) << "lit windows never land twice in one cell";
    }
}

TEST(CityBuildingTest, CreationMergesTheDrawnPartsByTextureAndOnlyTheUndrawnBodyCollides) {
    Engine engine;
    GameObject& block = engine.createHeld("Block");
    block.transform().localPosition = {5.0f, 0.0f, 10.0f};
    auto* building = block.addComponent<CityBuilding>();
    building->seed = 3;
    engine.release(block);
    ASSERT_EQ(block.children().size(), 1u);
    EXPECT_EQ(block.children().front()->name(), "Body");
    EXPECT_NE(block.children().front()->getComponent<BoxCollider>(), nullptr);
    std::map<std::string, std::size_t> vertices;  // by texture
    for (const CityPart& part : building->parts())
        if (part.mesh != "none") vertices[part.texture] += MeshData::primitive(part.mesh).vertices.size();
    std::map<std::string, std::size_t> merged;
    for (const auto& component : block.components())
        if (const auto* model = dynamic_cast<const ModelRenderer*>(component.get()))
            merged[model->texture] += model->mesh->vertices.size();
    EXPECT_EQ(merged, vertices);
    EXPECT_GT(merged.size(), 1u) << "facade and roof textures differ";
}

}  // namespace
}  // namespace engine
