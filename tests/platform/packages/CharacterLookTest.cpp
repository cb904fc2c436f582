/*
 * Checks that the fields of a look turn a bare limb rig into a dressed person: coloured parts on
 * limbs, one combined model and fitted box colliders. For each person the fixture writes a scene
 * file, loads it through the engine's scene loader and reads the built component back by limb path
 * and part name. The scene file and the root object both take the person's name, and people loaded
 * in one test share an engine, so they need different names to be told apart.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <glm/gtc/epsilon.hpp>
#include <sstream>
#include <string>
#include <vector>

#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/SceneLoader.h"
#include "platform/packages/CharacterLook.h"
#include "platform/physics/BoxCollider.h"
#include "platform/render/ModelRenderer.h"
#include "support/TempDir.h"

namespace engine {
namespace {

// The bare rig, each limb with a box collider, dressed by the look's fields.
class CharacterLookTest : public ::testing::Test {
protected:
    // The component types and the asset folder have to be in place before a test loads a scene
    // that uses them.
    void SetUp() override {
        write("build.json", R"({"scenes": []})");
        engine.registry().add<CharacterLook>();
        engine.registry().add<BoxCollider>();
        engine.setAssets(dir.path());
    }
    // Parent folders are made first because an ofstream does not create them. An existing file is
    // replaced, which lets a test load the same person again with other fields.
    void write(const std::string& file, const std::string& text) const {
        std::filesystem::create_directories((dir.path() / file).parent_path());
        // The temporary stream closes at the end of this statement, so the text is on disk before
        // the loader reads it.
        std::ofstream(dir.path() / file) << text;
    }
    // Gives one rig object as JSON text. `children` is finished JSON too, with commas between
    // several objects, and an empty string leaves the key out.
    static std::string limb(const std::string& name, const std::string& children = "") {
        return R"({"name": ")" + name + R"(", "components": [{"type": "BoxCollider"}])" +
               (children.empty() ? "" : R"(, "children": [)" + children + "]") + "}";
    }
    // Builds a person named `name` and returns its root.
    GameObject& person(const std::string& fields, const std::string& name = "Person") {
        // The rig is put together from the inside out, since each limb takes its children as
        // finished text. This nesting sets the paths the tests use, such as
        // Hips/Torso/UpperArm.L/LowerArm.L.
        const std::string arms =
            limb("UpperArm.L", limb("LowerArm.L")) + "," + limb("UpperArm.R", limb("LowerArm.R"));
        const std::string legs =
            limb("UpperLeg.L", limb("LowerLeg.L")) + "," + limb("UpperLeg.R", limb("LowerLeg.R"));
        const std::string rig = limb("Hips", limb("Torso", limb("Head") + "," + arms) + "," + legs);
        // `fields` is pasted in as it stands, so it must be a complete JSON object, braces
        // included.
        write("scenes/" + name + ".json", R"({"objects": [{"name": ")" + name +
                                              R"(", "components": [{"type": "CharacterLook", "fields": )" +
                                              fields + R"(}], "children": [)" + rig + "]}]}");
        engine.loader().loadScene("scenes/" + name + ".json");
        // A refused scene leaves through the LoadError of loadScene, so the lookup runs after a
        // successful load.
        return *engine.find(name);
    }
    // The path starts below the root and leaves out the person's name. It must lead to an existing
    // limb, because the result is dereferenced.
    GameObject& limbOf(GameObject& root, const std::string& path) { return *root.findChild(path); }
    // A part as built, and where it lies in the world.
    struct Found {
        CharacterPart part;
        glm::vec3 world;
    };
    // The parts of the given name on the limb at `path` below the person's root.
    std::vector<Found> parts(GameObject& root, const std::string& path, const std::string& name) {
        // Stays empty when nothing matches, which is how tests show that a part is absent. The
        // world position is worked out at the time of the call and does not follow later movement
        // of the limb.
        std::vector<Found> found;
        const GameObject& limb = limbOf(root, path);
        // A part stores its limb as an index into this list, so the name at that index ties the
        // part to the scene object.
        const auto& limbNames = PoseClip::limbNames();
        for (const CharacterPart& part : root.getComponent<CharacterLook>()->parts())
            if (part.name == name && limbNames[part.limb] == limb.name())
                found.push_back(
                    {part, glm::vec3(limb.transform().worldMatrix() * glm::vec4(part.position, 1.0f))});
        return found;
    }
    // Every part of the person: limb, name, mesh, colour and placement.
    static std::string describe(GameObject& root) {
        // Each part ends in a newline, so counting newlines counts parts. Parts are written in the
        // order they are stored, so two equal texts also mean an equal order.
        std::ostringstream out;
        for (const CharacterPart& p : root.getComponent<CharacterLook>()->parts())
            out << p.limb << "/" << p.name << " " << p.mesh << " " << p.color.r << "," << p.color.g << ","
                << p.color.b << " " << p.position.x << "," << p.position.y << "," << p.position.z << " "
                << p.scale.x << "," << p.scale.y << "," << p.scale.z << " " << p.rotation.x << "\n";
        return out.str();
    }

    // Shared by tests that need a richly dressed person: the suit brings a tie, and the
    // accessories hang on two different limbs. The briefcase gives no colour, which is allowed.
    static constexpr const char* kSuited =
        R"({"body": "man", "top": "suit", "bottom": "jeans", "hair": "long",
        "accessories": [{"kind": "headphones", "color": [1, 0, 0, 1]}, {"kind": "briefcase"}]})";

    // Members are destroyed in reverse order, so the engine goes before the folder its assets came
    // from.
    testsupport::TempDir dir;
    Engine engine;
};

TEST_F(CharacterLookTest, TheSameFieldsBuildTheSamePartsAndOtherFieldsOthers) {
    const std::string first = describe(person(kSuited, "A"));
    EXPECT_EQ(first, describe(person(kSuited, "B")));
    // Two empty descriptions would be equal as well, so this makes sure there was something to
    // compare.
    EXPECT_GT(std::count(first.begin(), first.end(), '\n'), 30) << first;
    const std::string bald = describe(person(R"({"body": "man", "top": "suit", "hair": "bald"})", "C"));
    EXPECT_NE(first, bald);
    // Only the body differs from the person before, so any difference in the text comes from the
    // shape and not from clothes or hair.
    EXPECT_NE(describe(person(R"({"body": "boy", "top": "suit", "hair": "bald"})", "D")), bald)
        << "the body shape changes the parts";
}

// A person is drawn as one model: each part's vertices follow the limb it
// hangs on, so the animator moving a limb moves exactly its parts.
TEST_F(CharacterLookTest, APersonIsOneModelWhosePartsFollowTheirLimbs) {
    GameObject& root = person(kSuited);
    const auto* model = root.getComponent<ModelRenderer>();
    ASSERT_NE(model, nullptr);
    ASSERT_NE(model->mesh, nullptr);
    const auto& names = PoseClip::limbNames();
    // The bones stand in the order of the limb names, so a vertex's bone number is also its limb
    // index. The loop below reads both lists by one index and therefore needs equal sizes.
    ASSERT_EQ(model->bones.size(), names.size());
    for (std::size_t limb = 0; limb < names.size(); ++limb)
        EXPECT_EQ(model->bones[limb]->name(), names[limb]) << limb;
    // Vertices per limb are counted in two ways: from the primitive mesh of each part, and from
    // the bone number of each vertex in the combined mesh. Two parts of 100 vertices on one limb
    // must give 200 vertices bound to it, so a part that is lost, doubled or bound to another limb
    // shows up.
    std::vector<std::size_t> expected(names.size()), found(names.size());
    for (const CharacterPart& part : root.getComponent<CharacterLook>()->parts())
        expected[part.limb] += MeshData::primitive(part.mesh).vertices.size();
    // A bone number past the last limb makes at() throw instead of counting outside the vector.
    for (const MeshVertex& v : model->mesh->vertices) ++found.at(static_cast<std::size_t>(v.bone));
    EXPECT_EQ(found, expected);
    ASSERT_NE(model->coarse, nullptr);
    EXPECT_LT(model->coarse->vertices.size(), model->mesh->vertices.size() / 2) << "the far form is cheaper";
    const std::vector<std::string> pieces = {"Hips", "Hips/Torso", "Hips/Torso/Head"};
    for (const std::string& path : pieces) {
        const GameObject& limb = limbOf(root, path);
        // The index is a float to match the type of `bone`; small whole numbers are exact in a
        // float, so the plain comparison below is reliable.
        const auto index =
            static_cast<float>(std::find(names.begin(), names.end(), limb.name()) - names.begin());
        for (const MeshVertex& v : model->mesh->vertices) {
            if (v.bone != index) continue;
            // Vertices are stored relative to their limb. The man's head sits about 1.4 above the
            // ground, so head vertices stored relative to the root would lie well beyond 0.6.
            EXPECT_LT(glm::length(v.position), 0.6f) << path << ": parts lie about their own limb";
        }
    }
    // The bounds are given in the root's space, so the centre is moved into the world before it is
    // compared with the head's world position.
    const glm::vec3 centre(root.transform().worldMatrix() * glm::vec4(model->boundsCentre, 1.0f));
    EXPECT_GT(model->boundsRadius,
              glm::distance(centre, limbOf(root, "Hips/Torso/Head").transform().position()));
}

// Each accessory hangs on the limb that carries it, and only when worn.
TEST_F(CharacterLookTest, EachAccessoryHangsOnItsLimbOnlyWhenWorn) {
    // `kind` is the word used in the scene, `limb` the path expected to carry it, and `part` one
    // of the pieces it is built from.
    const struct {
        const char* kind;
        const char* limb;
        const char* part;
    } cases[] = {
        {"cap", "Hips/Torso/Head", "CapDome"},
        {"headphones", "Hips/Torso/Head", "HeadphoneCup"},
        {"backpack", "Hips/Torso", "Backpack"},
        {"briefcase", "Hips/Torso/UpperArm.L/LowerArm.L", "Briefcase"},
        {"bag", "Hips", "Bag"},
        {"pistol", "Hips/Torso/UpperArm.R/LowerArm.R", "PistolBarrel"},
        {"rifle", "Hips/Torso/UpperArm.R/LowerArm.R", "RifleStock"},
    };
    // One person without accessories serves as the counterpart for all kinds, showing that the
    // part is missing when the accessory is not worn.
    GameObject& plain = person(R"({"body": "man"})", "Plain");
    for (const auto& c : cases) {
        // Everyone stays in the same engine, so each kind gets a person with a name of its own.
        const std::string name = std::string("With") + c.kind;
        GameObject& worn = person(R"({"body": "man", "accessories": [{"kind": ")" + std::string(c.kind) +
                                      R"(", "color": [0.1, 0.9, 0.2, 1]}]})",
                                  name);
        const auto found = parts(worn, c.limb, c.part);
        // Ends the test here, because front() on an empty vector is undefined.
        ASSERT_FALSE(found.empty()) << c.kind;
        EXPECT_EQ(found.front().part.color, glm::vec4(0.1f, 0.9f, 0.2f, 1.0f)) << c.kind;
        EXPECT_TRUE(parts(plain, c.limb, c.part).empty()) << c.kind;
    }
}

TEST_F(CharacterLookTest, AccessoriesSitWhereTheyBelongOnTheBody) {
    GameObject& root = person(kSuited);
    const std::string head = "Hips/Torso/Head";
    const auto cups = parts(root, head, "HeadphoneCup");
    ASSERT_EQ(cups.size(), 2u);
    const float headCentre = parts(root, head, "Skull").front().world.y;
    for (const Found& cup : cups) {
        EXPECT_NEAR(cup.world.y, headCentre, 0.05f) << "cups cover the ears";
        // The absolute distance lets one check serve the cup on either side of the head.
        EXPECT_GT(std::abs(cup.world.x - limbOf(root, head).transform().position().x), 0.1f);
    }
    const std::string forearm = "Hips/Torso/UpperArm.L/LowerArm.L";
    const glm::vec3 hand = parts(root, forearm, "Hand").front().world;
    const glm::vec3 briefcase = parts(root, forearm, "Briefcase").front().world;
    EXPECT_LT(briefcase.y, hand.y) << "the briefcase hangs from the left hand";
    // Left is towards negative x, so a briefcase on the person's right would fail here.
    EXPECT_LT(briefcase.x, 0.0f);
    // The sign is read in the limb's own space, where positive z is the front; the same goes for
    // the tie below.
    for (const Found& eye : parts(root, head, "Eye"))
        EXPECT_GT(eye.part.position.z, 0.0f) << "eyes face front";
    ASSERT_EQ(parts(root, "Hips/Torso", "Tie").size(), 1u);
    EXPECT_GT(parts(root, "Hips/Torso", "Tie").front().part.position.z, 0.0f) << "the tie hangs in front";
}

// Garments colour the limbs they cover; the rest shows skin.
TEST_F(CharacterLookTest, GarmentsCoverTheirLimbsInTheirColours) {
    // The four colours differ, so the colour of a part tells which garment covers it, or that none
    // does.
    const glm::vec4 skin(0.9f, 0.7f, 0.6f, 1.0f);
    const glm::vec4 shirt(0.1f, 0.2f, 0.3f, 1.0f);
    const glm::vec4 jacket(0.4f, 0.1f, 0.1f, 1.0f);
    const glm::vec4 bottom(0.2f, 0.6f, 0.2f, 1.0f);
    // Begins with a comma and ends with the closing brace, so it completes the object that each
    // call below opens.
    const std::string colours = R"(, "skin": [0.9, 0.7, 0.6, 1], "shirtColor": [0.1, 0.2, 0.3, 1],
        "jacketColor": [0.4, 0.1, 0.1, 1], "bottomColor": [0.2, 0.6, 0.2, 1]})";
    GameObject& shirted = person(R"({"top": "shirt", "bottom": "jeans")" + colours, "Shirted");
    GameObject& jacketed = person(R"({"top": "jacket", "bottom": "skirt")" + colours, "Jacketed");
    const std::string forearm = "Hips/Torso/UpperArm.R/LowerArm.R";
    EXPECT_EQ(parts(shirted, "Hips/Torso", "Chest").front().part.color, shirt);
    EXPECT_EQ(parts(shirted, forearm, "Forearm").front().part.color, skin) << "short sleeves";
    EXPECT_EQ(parts(shirted, "Hips/UpperLeg.L", "Thigh").front().part.color, bottom);
    EXPECT_EQ(parts(shirted, "Hips/UpperLeg.L/LowerLeg.L", "Hem").size(), 1u);
    // With a plain shirt the chest itself has the shirt's colour. Under a jacket the chest takes
    // the jacket's colour, and the shirt shows as a separate part.
    EXPECT_TRUE(parts(shirted, "Hips/Torso", "ShirtFront").empty());

    EXPECT_EQ(parts(jacketed, "Hips/Torso", "Chest").front().part.color, jacket);
    EXPECT_EQ(parts(jacketed, forearm, "Forearm").front().part.color, jacket) << "long sleeves";
    EXPECT_EQ(parts(jacketed, "Hips/Torso", "ShirtFront").front().part.color, shirt);
    EXPECT_TRUE(parts(jacketed, "Hips/Torso", "Tie").empty()) << "only a suit has a tie";
    EXPECT_EQ(parts(jacketed, "Hips", "Skirt").front().part.color, bottom);
    EXPECT_EQ(parts(jacketed, "Hips/UpperLeg.L", "Thigh").front().part.color, skin) << "bare legs";
    for (const char* shin : {"Hips/UpperLeg.L/LowerLeg.L", "Hips/UpperLeg.R/LowerLeg.R"})
        EXPECT_EQ(parts(jacketed, shin, "Shoe").size(), 1u);
}

// Every limb's box is its limb part, so the zones follow the body's shape and size.
TEST_F(CharacterLookTest, EachColliderIsFittedToItsLimbPart) {
    // Pairs each limb with the part its box must match; one side is enough for arms and legs.
    const struct {
        const char* limb;
        const char* part;
    } limbs[] = {{"Hips", "Pelvis"},
                 {"Hips/Torso", "Chest"},
                 {"Hips/Torso/Head", "Skull"},
                 {"Hips/Torso/UpperArm.L", "Arm"},
                 {"Hips/Torso/UpperArm.R/LowerArm.R", "Forearm"},
                 {"Hips/UpperLeg.R", "Thigh"},
                 {"Hips/UpperLeg.L/LowerLeg.L", "Shin"}};
    GameObject& man = person(R"({"body": "man"})", "Man");
    GameObject& boy = person(R"({"body": "boy"})", "Boy");
    for (const auto& l : limbs) {
        const CharacterPart part = parts(man, l.limb, l.part).front().part;
        const auto* box = limbOf(man, l.limb).getComponent<BoxCollider>();
        const glm::vec3 scale = part.scale;
        // Turns the y scale into a height: the sphere mesh counts as 1 unit tall, the other meshes
        // as 2. With a y scale of 0.2 the box must be 0.2 high for a sphere and 0.4 for the rest.
        const float tall = part.mesh == "sphere" ? 1.0f : 2.0f;
        EXPECT_EQ(box->center, part.position) << l.limb;
        EXPECT_EQ(box->size, glm::vec3(scale.x, scale.y * tall, scale.z)) << l.limb;
        EXPECT_LT(limbOf(boy, l.limb).getComponent<BoxCollider>()->size.y, box->size.y) << l.limb;
    }
    const float manTop = limbOf(man, "Hips/Torso/Head").transform().position().y;
    EXPECT_NEAR(manTop, 1.4f, 0.01f) << "the head sits where the boxes of the rig had it";
    // With the man's head at 1.4, the boy's has to sit below about 1.12, so a boy is clearly
    // shorter as a whole and not just thinner.
    EXPECT_LT(limbOf(boy, "Hips/Torso/Head").transform().position().y, manTop * 0.8f);
}

TEST_F(CharacterLookTest, FieldsOutsideTheirLimitsAreRefusedWithTheirName) {
    // Each row breaks one rule: an unknown word, a number outside its range, or accessories that
    // cannot go together. A fault within one accessory is named by its index, as in
    // accessories[0].kind, while a bad combination names the whole list.
    const struct {
        const char* fields;
        const char* field;
    } cases[] = {
        {R"({"body": "giant"})", "body"},
        {R"({"size": 1.5})", "size"},
        {R"({"size": 0.5})", "size"},
        {R"({"skin": [1, 1.2, 1, 1]})", "skin"},
        {R"({"hair": "mohawk"})", "hair"},
        {R"({"hair": "cap"})", "hair"},
        {R"({"top": "cape"})", "top"},
        {R"({"bottom": "kilt"})", "bottom"},
        {R"({"shoesColor": [0, 0, -0.1, 1]})", "shoesColor"},
        {R"({"accessories": [{"kind": "umbrella"}]})", "accessories[0].kind"},
        {R"({"accessories": [{"kind": "cap", "color": [2, 0, 0, 1]}]})", "accessories[0].color"},
        {R"({"accessories": [{"kind": "cap"}, {"kind": "cap"}]})", "accessories"},
        {R"({"accessories": [{"kind": "pistol"}, {"kind": "rifle"}]})", "accessories"},
    };
    for (const auto& c : cases) {
        try {
            person(c.fields);
            ADD_FAILURE() << c.fields << " was accepted";
        } catch (const LoadError& error) {
            // The colon after the field keeps a short name from matching a longer one:
            // "accessories: " is not found in "accessories[0].color: ".
            const std::string expected = "Person: CharacterLook: " + std::string(c.field) + ": ";
            EXPECT_NE(std::string(error.what()).find(expected), std::string::npos) << error.what();
        }
        // A refused scene must leave no half-built person behind. The rows also share one name, so
        // a leftover would be found again in the next round.
        EXPECT_EQ(engine.find("Person"), nullptr) << c.fields;
    }
    // The same hair was refused above without a cap, so this rule depends on two fields together.
    EXPECT_NO_THROW(person(R"({"hair": "cap", "accessories": [{"kind": "cap"}]})"));
}

}  // namespace
}  // namespace engine
