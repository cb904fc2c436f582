/*
 * Checks the part list that CityBuilding computes from its fields, and the objects it builds from
 * that list. Most tests set fields, call parts() and compare positions, sizes and counts, with no
 * engine involved. One test puts the component on an engine object and compares the resulting
 * children and models with the same list. The helpers filter the list by part name, so the names
 * are what ties the tests to the building. The front of a building faces -Z, and its base stands
 * at height 0.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/packages/CityBuilding.h"
#include "platform/physics/BoxCollider.h"
#include "platform/render/ModelRenderer.h"

namespace engine {
namespace {

// Compares in order and exactly, with no tolerance, so it suits lists that come from the same
// calculation. The size check comes first because the loop indexes b by a's length. Mesh, texture
// and tiling are not compared.
bool same(const std::vector<CityPart>& a, const std::vector<CityPart>& b) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i)
        if (a[i].name != b[i].name || a[i].position != b[i].position || a[i].scale != b[i].scale ||
            a[i].color != b[i].color)
            return false;
    return true;
}

// Keeps the parts in list order, which the evening test relies on when it takes the first three
// lit windows. No match gives an empty list.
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
    // One differing part is enough here; the two lists need not differ throughout.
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
        // Ten floors of 3 m give 30 m, and thirteen of 3.2 m give 41.6 m.
        const float tall = static_cast<float>(c.floors) * c.floorHeight;
        const std::vector<CityPart> parts = building.parts();
        // at() throws when there is no such part, so a missing body fails the test instead of
        // reading past the end.
        const CityPart body = named(parts, "Body").at(0);
        EXPECT_NEAR(body.bottom(), 0.0f, 1e-4f) << c.floors;
        EXPECT_NEAR(body.top(), tall, 1e-3f) << c.floors;
        const std::vector<CityPart> parapets = named(parts, "Parapet");
        // One parapet part for each of the four sides; a height of zero must leave them out rather
        // than yield flat boxes.
        EXPECT_EQ(parapets.size(), c.parapet > 0.0f ? 4u : 0u);
        for (const CityPart& parapet : parapets) {
            EXPECT_NEAR(parapet.bottom(), tall, 1e-3f) << c.floors;
            EXPECT_NEAR(parapet.top(), tall + c.parapet, 1e-3f) << c.floors;
        }
        float rows = 0.0f;
        for (const CityPart& band : named(parts, "Windows")) {
            // One repeat of the texture holds four window rows, so tiling is a quarter of the
            // floors a band spans: a band ten floors tall needs 2.5.
            EXPECT_NEAR(band.tiling * 4.0f, band.scale.y / c.floorHeight, 1e-3f) << "rows match floors";
            rows += band.scale.y / c.floorHeight;
        }
        // Summed over the bands, each floor counts twice, once for each slab: 20 rows for ten
        // floors.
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
    // Several seeds are tried because the props vary with the seed, and the bound has to hold for
    // each of them.
    for (int seed = 0; seed < 20; ++seed) {
        building.seed = seed;
        const std::vector<CityPart> parts = building.parts();
        EXPECT_LE(parts.size(), 60u) << seed;
        EXPECT_EQ(named(parts, "LitWindow").size(), 24u) << "lit windows never land twice in one cell";
    }
}

// Walls, parapet and roof props stop a shot, one box each; what is drawn is merged by surface texture.
TEST(CityBuildingTest, CreationMergesTheDrawnPartsByTextureAndTheBodyParapetAndRoofPropsAreSolid) {
    Engine engine;
    // The object is held while its fields are set. The children are read straight after release
    // with no step between, so the building must be complete by then, with these fields.
    GameObject& block = engine.createHeld("Block");
    block.transform().localPosition = {5.0f, 0.0f, 10.0f};
    auto* building = block.addComponent<CityBuilding>();
    building->seed = 3;
    building->width = 20.0f;
    building->depth = 20.0f;
    engine.release(block);
    // The only names a child object may have. A part that is merely drawn, such as a window band,
    // must end up in a merged model and not as a child.
    const std::set<std::string> solids{"Body", "Parapet", "Stairwell", "TankBounds", "AirUnit"};
    std::set<std::string> seen;
    for (GameObject* child : block.children()) {
        EXPECT_EQ(solids.count(child->name()), 1u) << child->name() << " is an object but does not collide";
        EXPECT_NE(child->getComponent<BoxCollider>(), nullptr) << child->name();
        seen.insert(child->name());
    }
    // The loop above would also pass with no children at all, so this makes sure that roof parts
    // were really looked at.
    EXPECT_TRUE(seen.count("Parapet") && seen.count("Stairwell")) << "seed 3 has a roof to check";
    // The expected vertex total for each texture, worked out from the part list. Parts with mesh
    // "none" draw nothing and are left out.
    std::map<std::string, std::size_t> vertices;  // by texture
    for (const CityPart& part : building->parts())
        if (part.mesh != "none") vertices[part.texture] += MeshData::primitive(part.mesh).vertices.size();
    // The models sit on the block itself among its other components, so the cast picks them out.
    // Adding up allows for several models that share a texture.
    std::map<std::string, std::size_t> merged;
    for (const auto& component : block.components())
        if (const auto* model = dynamic_cast<const ModelRenderer*>(component.get()))
            merged[model->texture] += model->mesh->vertices.size();
    // Map equality compares the keys too, so a texture that is missing or extra fails as well as a
    // wrong vertex total.
    EXPECT_EQ(merged, vertices);
    EXPECT_GT(merged.size(), 1u) << "facade and roof textures differ";
}

// The complement of named(), also in list order, so that two buildings can be compared apart from
// one kind of part.
std::vector<CityPart> without(const std::vector<CityPart>& parts, const std::string& name) {
    std::vector<CityPart> out;
    std::copy_if(parts.begin(), parts.end(), std::back_inserter(out),
                 [&name](const CityPart& part) { return part.name != name; });
    return out;
}

TEST(CityBuildingTest, TheEveningLightsMoreWindowsOnTheFrontAndMovesNothingElse) {
    for (int seed = 0; seed < 10; ++seed) {
        CityBuilding building;
        building.seed = seed;
        building.floors = 5;
        building.litWindows = 3;
        const std::vector<CityPart> noon = building.parts();
        // The argument sets how far the evening has come; parts() without one stands for noon.
        const std::vector<CityPart> evening = building.parts(0.25f);
        const std::vector<CityPart> noonLit = named(noon, "LitWindow");
        const std::vector<CityPart> eveningLit = named(evening, "LitWindow");
        EXPECT_EQ(noonLit.size(), 3u);
        EXPECT_GT(eveningLit.size(), noonLit.size()) << seed;
        EXPECT_TRUE(same(without(noon, "LitWindow"), without(evening, "LitWindow"))) << seed;
        // The evening's extra windows must come after noon's in the list, because only the first
        // three are compared here and the loop below starts at the fourth.
        EXPECT_TRUE(same(noonLit, std::vector<CityPart>(eveningLit.begin(), eveningLit.begin() + 3)))
            << "noon's windows stay lit";
        // A centre beyond half the depth on the -Z side lies just outside the front wall, which
        // rules out the back and the sides.
        for (auto lit = eveningLit.begin() + 3; lit != eveningLit.end(); ++lit)
            EXPECT_LT(lit->position.z, -building.depth * 0.5f) << "evening windows face the street";
    }
}

TEST(CityBuildingTest, APassageTakesThePlaceOfTheDoorAndNoWindowIsLitInIt) {
    CityBuilding building;
    building.width = 19.0f;
    building.depth = 14.0f;
    building.floors = 3;
    building.floorHeight = 3.2f;
    building.passage = 8.0f;
    // With none lit by day, each lit window found below comes from the evening argument.
    building.litWindows = 0;
    for (int seed = 0; seed < 10; ++seed) {
        building.seed = seed;
        const std::vector<CityPart> parts = building.parts(1.0f);
        EXPECT_TRUE(named(parts, "Door").empty());
        const CityPart mouth = named(parts, "Passage").at(0);
        EXPECT_NEAR(mouth.bottom(), 0.0f, 1e-4f);
        EXPECT_NEAR(mouth.top(), building.passageHeight(), 1e-4f);
        EXPECT_GT(building.passageHeight(), 3.0f) << "tall enough for a car";
        EXPECT_LT(mouth.position.z, -building.depth * 0.5f) << "on the front";
        for (const CityPart& lit : named(parts, "LitWindow")) {
            // Overlap with a mouth centred on x = 0, whose half width is 4. A window 1.2 wide
            // centred at x = 4.5 reaches in to 3.9 and so counts. The height test lets windows
            // above the mouth pass, and the z test those on other walls.
            const bool overMouth = std::abs(lit.position.x) - lit.scale.x * 0.5f < building.passage * 0.5f &&
                                   lit.bottom() < mouth.top() && lit.position.z < -building.depth * 0.5f;
            EXPECT_FALSE(overMouth) << seed << " " << lit.position.x << " " << lit.position.y;
        }
    }
}

}  // namespace
}  // namespace engine
