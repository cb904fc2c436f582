/*
 * Checks what happens when a scene copies templates and changes single copies, through the fields
 * "set", "add", "off" and "on", and where references written in scenes and templates lead. Each
 * test builds a scene as JSON from a shared base, and a fixture writes it beside a fixed family of
 * templates and points a fresh engine at them. Tests of good content load the scene and walk the
 * live objects by path; tests of broken content ask the loader to check everything and compare the
 * exact list of messages. Objects can be looked up only after the scene has been loaded.
 */
#include <gtest/gtest.h>

#include <functional>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "platform/core/ControlEvent.h"
#include "platform/core/Engine.h"
#include "platform/core/Fields.h"
#include "platform/core/SceneLoader.h"
#include "support/TempDir.h"

namespace engine {
namespace {

using nlohmann::json;

// A structure used as a list item. A key left out keeps its default of 0, which is how the tests
// tell a replaced array from a merged one.
struct Step {
    int at = 0;
    int to = 0;
    void reflect(FieldVisitor& v) {
        field(v, "at", at);
        field(v, "to", to);
    }
};

// A test component with one field of each kind that changes have to handle: plain numbers, lists,
// references to objects, a reference to a template and an event.
class Limb final : public Component {
    SNIPER_COMPONENT(Limb)

public:
    int count = 0;
    float speed = 0.0f;
    std::vector<int> marks;
    std::vector<Step> steps;
    // Required, because reflect gives it no Need::Optional: a Limb without an owner is refused.
    // Every Limb in the JSON here therefore names one, except where the refusal itself is tested.
    Ref<GameObject> owner;
    Ref<GameObject> link;
    // Names a template without copying it, which is why the rig can refer to Zombie although
    // Zombie is itself a copy of the rig.
    std::shared_ptr<const Prefab> twin;
    ControlEvent onHit;

    // Gives the event test something to count. Events find it by the string "Bump" given in
    // reflect, so the two must stay in step.
    void Bump() { ++count; }

    void reflect(FieldVisitor& v) override {
        // The limits apply to changes as well as to the first value: setting 500 on an instance is
        // refused with "must lie between 0 and 100".
        field(v, "count", count, within(0, 100));
        field(v, "speed", speed);
        field(v, "marks", marks);
        field(v, "steps", steps);
        field(v, "owner", owner);
        field(v, "link", link, Need::Optional);
        field(v, "twin", twin, Need::Optional);
        field(v, "onHit", onHit);
        v.operation("Bump", &Limb::Bump);
    }
};

// One rig whose limbs name their own copy's root, a character that is a copy of it with changes of its
// own, and a squad of characters changed again inside the squad. The rig names the character in a
// field: a field closes no loop of copies.
const char* const kRig = R"({"object": {"name": "Rig",
  "components": [{"type": "Limb", "fields": {"count": 1, "owner": ".", "twin": "Zombie"}}],
  "children": [{"name": "Hips", "children": [{"name": "Torso",
    "components": [{"type": "Limb", "fields": {"count": 2, "speed": 0.5, "owner": ".", "marks": [1, 2, 3],
                                         "steps": [{"at": 1, "to": 2}]}},
                   {"type": "Limb", "fields": {"count": 3, "owner": ".", "link": "./Hips"}}],
    "children": [{"name": "Head", "components": [{"type": "Limb", "fields": {"owner": "."}}],
                  "children": [{"name": "Visor", "active": false}]},
                 {"name": "Cap"}]}]}]}})";
// "." is the root of the copy, and "Limb" without a number is the first one there, so the rig's
// own limb gets speed 1.5 and keeps its count of 1. The added limb comes after it and is number 1
// on the root.
const char* const kZombie = R"({"object": {"name": "Zombie", "prefab": "Rig",
  "set": {".": {"Limb": {"speed": 1.5}}},
  "add": {".": {"components": [{"type": "Limb", "fields": {"count": 7, "owner": "./Hips/Torso"}}]}}}})";
// Changes only the second limb on the lead's torso, from 3 to 4. Tail is left as the zombie made
// it, so it shows whether a change spills over to a sibling copy.
const char* const kSquad = R"({"object": {"name": "Squad", "children": [
  {"name": "Lead", "prefab": "Zombie", "set": {"Hips/Torso": {"Limb#1": {"count": 4}}}},
  {"name": "Tail", "prefab": "Zombie"}]}})";

const json& baseScene() {
    // Parsed once and shared by the tests, so callers copy it before changing anything. The order
    // matters: the helpers reach Levels as root 1, and Z1, Z2 and S as its children 0, 1 and 2.
    static const json scene = json::parse(R"({"objects": [
      {"name": "World", "children": [{"name": "Spot"}]},
      {"name": "Levels", "children": [
        {"name": "Z1", "prefab": "Zombie", "position": [1, 0, 4]},
        {"name": "Z2", "prefab": "Zombie"},
        {"name": "S", "prefab": "Squad"}]}]})");
    return scene;
}

// The base scene with `changes` merged into one of its instances (0 Z1, 1 Z2, 2 S).
json changing(std::size_t instance, const json& changes) {
    json scene = baseScene();
    // A merge patch adds or replaces only the keys it names, and a null would remove one. Z1
    // patched with an "off" list therefore keeps its name, prefab and position.
    scene["objects"][1]["children"][instance].merge_patch(changes);
    return scene;
}

// A badge whose limb names objects of the scene copying it, one of them written after the copy, and
// a pack holding a badge inside a copy of its own.
const char* const kBadge = R"({"object": {"name": "Badge", "components": [{"type": "Limb", "fields": {
  "owner": "/World/Spot", "link": "/Late",
  "onHit": [{"object": "/Levels/Z1", "component": "Limb", "operation": "Bump"}]}}]}})";
// Puts the badge one copy deeper, so its references into the scene have to be passed through a
// template that knows nothing of them.
const char* const kPack =
    R"({"object": {"name": "Pack", "children": [{"name": "Inner", "prefab": "Badge"}]}})";

class TemplateGame {
public:
    // Writes the files and points the engine at them but loads nothing, so a test can check or
    // load as it needs. `zombie` lets a test replace that one template with a broken version.
    explicit TemplateGame(const json& scene, const char* zombie = kZombie) {
        // The type must be known before any of the files is read, since the templates use Limb
        // throughout.
        engine.registry().add<Limb>();
        dir.write("prefabs/Rig.json", kRig);
        dir.write("prefabs/Zombie.json", zombie);
        dir.write("prefabs/Squad.json", kSquad);
        dir.write("prefabs/Badge.json", kBadge);
        dir.write("prefabs/Pack.json", kPack);
        dir.write("scenes/s.json", scene.dump());
        dir.write("build.json", R"({"scenes": [{"name": "S", "file": "scenes/s.json"}]})");
        engine.setAssets(dir.path());
    }

    GameObject& at(const std::string& path) {
        // The part before the first slash names a root and the rest goes to findChild:
        // "Levels/Z1/Hips" looks for "Z1/Hips" below Levels. A path without a slash is the root
        // itself.
        const std::size_t slash = path.find('/');
        for (GameObject* root : engine.roots())
            if (root->name() == path.substr(0, slash)) {
                GameObject* found =
                    slash == std::string::npos ? root : root->findChild(path.substr(slash + 1));
                if (found) return *found;
            }
        // A missing object throws instead of giving null, so a wrong path fails the test at once;
        // one test uses this to show that an added object is absent from the other copy.
        throw std::runtime_error("no object " + path);
    }
    // `index` counts only the limbs on the object, from 0, in step with "Limb#N" in the JSON. One
    // past the end throws from at().
    Limb& limb(const std::string& path, std::size_t index = 0) {
        std::vector<Limb*> limbs;
        for (const auto& component : at(path).components())
            if (auto* each = dynamic_cast<Limb*>(component.get())) limbs.push_back(each);
        return *limbs.at(index);
    }

    // Declared before the engine so that it is destroyed after it: the directory object outlives
    // the engine that was pointed at it.
    testsupport::TempDir dir;
    Engine engine;
};

TEST(InstanceOverrides, ChangesLandOnlyInTheirCopyAndReferencesResolveWhereTheyAreWritten) {
    // The changes to Z1 use all four kinds at once. References inside them, such as "World/Spot",
    // belong to the scene's text and so start from the scene's roots, not from the copy.
    json scene = changing(0, json::parse(R"({
      "set": {"Hips/Torso": {"Limb#1": {"count": 9, "link": "World/Spot"}}, "Hips/Torso/Head": {"tag": "Weak"}},
      "add": {"Hips/Torso/Head": {"objects": [
        {"name": "Hat", "components": [{"type": "Limb", "fields": {"owner": "Levels/Z2"}}]}]}},
      "off": ["Hips/Torso/Cap"], "on": ["Hips/Torso/Head/Visor"]})"));
    // Child 2 is the squad. The path goes through its Lead into that zombie's torso, so the scene
    // changes a copy that lies inside another copy.
    scene["objects"][1]["children"][2]["set"] =
        json::parse(R"({"Lead/Hips/Torso": {"Limb": {"marks": [5], "steps": [{"at": 5}]}}})");
    TemplateGame game(scene);
    // The check must find nothing before the load; if it did, the list of messages would say more
    // than a failed lookup further down.
    ASSERT_EQ(game.engine.loader().checkAll(), std::vector<std::string>{});
    game.engine.loader().loadScene("scenes/s.json");

    GameObject& z1 = game.at("Levels/Z1");
    GameObject& z2 = game.at("Levels/Z2");
    EXPECT_EQ(z1.transform().localPosition, glm::vec3(1, 0, 4));

    // The n-th component: only the second torso limb changes, and only the fields named.
    EXPECT_EQ(game.limb("Levels/Z1/Hips/Torso", 1).count, 9);
    EXPECT_EQ(game.limb("Levels/Z1/Hips/Torso", 1).link.get(), &game.at("World/Spot"));
    // The change named count and link only, so the owner is still the "." written in the rig,
    // which means the root of this copy.
    EXPECT_EQ(game.limb("Levels/Z1/Hips/Torso", 1).owner.get(), &z1);
    EXPECT_EQ(game.limb("Levels/Z1/Hips/Torso", 0).count, 2);
    EXPECT_EQ(game.limb("Levels/Z2/Hips/Torso", 1).count, 3);
    // "./Hips" from the rig leads to the Hips of the copy itself, so Z2 gets its own and not that
    // of Z1 or of the template.
    EXPECT_EQ(game.limb("Levels/Z2/Hips/Torso", 1).link.get(), &game.at("Levels/Z2/Hips"));

    // The root: the rig's own limb takes the character's speed; every copy's limbs name that copy.
    EXPECT_FLOAT_EQ(game.limb("Levels/Z1").speed, 1.5f);
    EXPECT_EQ(game.limb("Levels/Z1").count, 1);
    EXPECT_EQ(game.limb("Levels/Z1").owner.get(), &z1);
    EXPECT_EQ(game.limb("Levels/Z2").owner.get(), &z2);
    // Compares pointers: the field and the loader's answer must be the same template object, not
    // two equal ones.
    EXPECT_EQ(game.limb("Levels/Z2").twin, game.engine.loader().prefab("Zombie"));
    EXPECT_EQ(game.limb("Levels/Z2/Hips/Torso/Head").owner.get(), &z2);
    EXPECT_EQ(game.limb("Levels/Z2", 1).count, 7);
    // Zombie wrote this reference itself, and its "." means the same root as in the rig, since the
    // character is a copy of the rig and not a child holding it.
    EXPECT_EQ(game.limb("Levels/Z2", 1).owner.get(), &game.at("Levels/Z2/Hips/Torso"));

    // The hat sits inside Z1, but the scene wrote its reference, so it leads to Z2 in the scene.
    EXPECT_EQ(game.limb("Levels/Z1/Hips/Torso/Head/Hat").owner.get(), &z2);
    EXPECT_EQ(game.at("Levels/Z1/Hips/Torso/Head").tag(), "Weak");
    EXPECT_EQ(game.at("Levels/Z2/Hips/Torso/Head").tag(), "Untagged");
    EXPECT_FALSE(game.at("Levels/Z1/Hips/Torso/Cap").activeSelf());
    EXPECT_TRUE(game.at("Levels/Z2/Hips/Torso/Cap").activeSelf());
    EXPECT_TRUE(game.at("Levels/Z1/Hips/Torso/Head/Visor").activeSelf());
    // The rig turns the visor off; only Z1 switches it on, and Z2 must still have the template's
    // state.
    EXPECT_FALSE(game.at("Levels/Z2/Hips/Torso/Head/Visor").activeSelf());
    EXPECT_THROW(game.at("Levels/Z2/Hips/Torso/Head/Hat"), std::runtime_error);

    // Nested copies: the squad's change to its lead, and the scene's change inside that lead's copy.
    EXPECT_EQ(game.limb("Levels/S/Lead/Hips/Torso", 1).count, 4);
    EXPECT_EQ(game.limb("Levels/S/Tail/Hips/Torso", 1).count, 3);
    EXPECT_EQ(game.limb("Levels/S/Lead/Hips/Torso", 0).marks, std::vector<int>{5});
    EXPECT_EQ(game.limb("Levels/S/Lead/Hips/Torso", 0).count, 2);
    ASSERT_EQ(game.limb("Levels/S/Lead/Hips/Torso", 0).steps.size(), 1u);
    EXPECT_EQ(game.limb("Levels/S/Lead/Hips/Torso", 0).steps[0].at, 5);
    EXPECT_EQ(game.limb("Levels/S/Lead/Hips/Torso", 0).steps[0].to, 0) << "an array is replaced whole";
    EXPECT_EQ(game.limb("Levels/S/Tail/Hips/Torso", 0).marks, (std::vector<int>{1, 2, 3}));
    // In a nested copy "." is the root of the inner copy, here Lead, and not the squad around it.
    EXPECT_EQ(game.limb("Levels/S/Lead").owner.get(), &game.at("Levels/S/Lead"));
}

struct Refusal {
    const char* label;
    std::size_t instance;
    const char* changes;
    std::string message;
};

TEST(InstanceOverrides, BrokenChangesAreRefusedNamingTheInstanceChain) {
    // After the file and the instance's path comes the chain of templates in brackets, from the
    // one the instance names to the one at the bottom, so a reader can see which files make up the
    // copy.
    const std::string z1 = "scenes/s.json: Levels/Z1 (Zombie > Rig): ";
    // Paths in the messages are counted from the copy's root. "Limb#2" on the torso is refused
    // because its two limbs are numbers 0 and 1. Where "off" is not a list at all, the fault lies
    // in the instance's own text and no chain is given.
    const std::vector<Refusal> cases{
        {"set on a missing path", 0, R"({"set": {"Hips/Tors": {"Limb": {"count": 1}}}})",
         z1 + "Hips/Tors: -: set: no such object in the copy"},
        {"set on an empty path", 0, R"({"set": {"": {"Limb": {"count": 1}}}})",
         z1 + ": -: set: a path in the copy names objects below its root, or '.' the root"},
        {"set past the last component of a type", 0, R"({"set": {"Hips/Torso": {"Limb#2": {"count": 1}}}})",
         z1 + "Hips/Torso: Limb#2: -: the object has only 2 Limb"},
        {"set on a component the object lacks", 0, R"({"set": {"Hips": {"Limb": {"count": 1}}}})",
         z1 + "Hips: Limb: -: the object has no Limb component"},
        {"set naming a component badly", 0, R"({"set": {"Hips/Torso": {"Limb#-1": {"count": 1}}}})",
         z1 +
             "Hips/Torso: Limb#-1: -: a component is named by its type, or TYPE#N for the N-th of it from 0"},
        {"set on a missing field", 0, R"({"set": {"Hips/Torso": {"Limb#1": {"colour": 1}}}})",
         z1 + "Hips/Torso: Limb#1: colour: unknown field"},
        {"set beyond a field's limits", 0, R"({"set": {".": {"Limb": {"count": 500}}}})",
         z1 + ".: Limb: count: must lie between 0 and 100"},
        {"set of a reference to nothing in the scene", 0, R"({"set": {".": {"Limb": {"link": "Hips"}}}})",
         z1 + ".: Limb: link: dangling reference: no object 'Hips'"},
        {"set of a reference to a scene's own root", 0, R"({"set": {".": {"Limb": {"link": "./Hips"}}}})",
         z1 + ".: Limb: link: dangling reference: '.' is a template copy's own root, and a scene has none"},
        {"set of a tag that is no string", 0, R"({"set": {"Hips": {"tag": ["Weak"]}}})",
         z1 + "Hips: -: tag: wrong type: expected a string, found an array of 1 values"},
        {"set of fields that are no object", 0, R"({"set": {".": {"Limb": 3}}})",
         z1 + ".: Limb: -: wrong type: expected an object of fields, found a number"},
        {"add under a missing path", 0, R"({"add": {"Hips/Hed": {"objects": [{"name": "Hat"}]}}})",
         z1 + "Hips/Hed: -: add: no such object in the copy"},
        {"add of an unknown kind", 0, R"({"add": {".": {"children": []}}})",
         z1 + ".: -: add.children: unknown key"},
        {"added component with a broken field", 0,
         R"({"add": {"Hips": {"objects": [{"name": "Hat", "components": [{"type": "Limb"}]}]}}})",
         z1 + "Hips/Hat: Limb: owner: missing required reference"},
        {"off on a missing path", 0, R"({"off": ["Hips/Torso/Cap", "Hips/Cap"]})",
         z1 + "Hips/Cap: -: off: no such object in the copy"},
        {"off that is no list", 0, R"({"off": "Hips"})",
         "scenes/s.json: Levels/Z1: -: off: wrong type: expected an array of paths, found a string"},
        {"set deep inside nested copies", 2, R"({"set": {"Lead/Hips/Torso": {"Limb#3": {"count": 1}}}})",
         "scenes/s.json: Levels/S (Squad > Zombie > Rig): Lead/Hips/Torso: Limb#3: -: the object has only 2 "
         "Limb"},
    };
    for (const Refusal& refusal : cases) {
        SCOPED_TRACE(refusal.label);
        // Every case gets its own directory and engine, so nothing loaded for one can affect the
        // next.
        TemplateGame game(changing(refusal.instance, json::parse(refusal.changes)));
        EXPECT_EQ(game.engine.loader().checkAll(), std::vector<std::string>{refusal.message});
    }
}

// Zombie is copied by Z1, Z2 and both members of the squad, yet its mistake must appear once,
// under the template's own file, and not again for each copy.
TEST(InstanceOverrides, ATemplatesOwnBrokenChangeIsReportedInTheTemplateOnce) {
    TemplateGame game(baseScene(), R"({"object": {"name": "Zombie", "prefab": "Rig",
      "set": {"Hips/Torso": {"Limb#1": {"speed": "fast"}}}}})");
    EXPECT_EQ(
        game.engine.loader().checkAll(),
        std::vector<std::string>{"prefabs/Zombie.json: Zombie (Rig): Hips/Torso: Limb#1: speed: wrong type: "
                                 "expected a number, found a string"});
}

// The base scene with badges after its levels, and `late` naming the root written after them.
json withBadges(const json& badges, const char* late = "Late") {
    // Works on a copy of the shared scene. The last root is written after every badge, so the
    // badge's "/Late" has to be found although it comes later in the file; any other name for
    // `late` leaves that reference without a target.
    json scene = baseScene();
    for (const json& badge : badges) scene["objects"].push_back(badge);
    scene["objects"].push_back({{"name", late}});
    return scene;
}

TEST(InstanceOverrides, ASlashReferenceInATemplateNamesTheSceneCopyingIt) {
    TemplateGame game(withBadges(json::parse(R"([{"name": "B", "prefab": "Badge"},
      {"name": "P", "prefab": "Pack"},
      {"name": "Own", "prefab": "Badge", "set": {".": {"Limb": {"link": "World"}}}}])")));
    ASSERT_EQ(game.engine.loader().checkAll(), std::vector<std::string>{})
        << "a template checked alone waits for its scene";
    game.engine.loader().loadScene("scenes/s.json");

    for (const char* badge : {"B", "P/Inner"}) {
        SCOPED_TRACE(badge);
        Limb& limb = game.limb(badge);
        EXPECT_EQ(limb.owner.get(), &game.at("World/Spot"));
        EXPECT_EQ(limb.link.get(), &game.at("Late")) << "found though written after the copy";
        // The count is compared with its value just before, because both badges bump the same
        // limb: it goes from 1 to 2 for B and from 2 to 3 for the one inside P.
        const int before = game.limb("Levels/Z1").count;
        limb.onHit.invoke();
        EXPECT_EQ(game.limb("Levels/Z1").count, before + 1);
    }
    // Own replaces the "/Late" of its template with the scene path "World".
    EXPECT_EQ(game.limb("Own").link.get(), &game.at("World")) << "the instance's change still wins";
}

TEST(InstanceOverrides, ASlashReferenceTheSceneCannotMeetIsRefusedThere) {
    json plainTarget = withBadges(json::parse(R"([{"name": "B", "prefab": "Badge"}])"));
    // Z1 becomes a plain object of the same name. The path /Levels/Z1 still leads somewhere, so
    // the refusal has to come from the missing Limb and not from a dangling reference.
    plainTarget["objects"][1]["children"][0] = {{"name", "Z1"}};
    // The first two cases differ in depth: the same missing object is reported at the badge's root
    // for B, and at Inner below it for the pack. In the last case Late exists, so the only fault
    // is a twin whose template cannot stand without a scene.
    const struct {
        const char* label;
        json scene;
        std::string message;
    } cases[]{
        {"the scene lacks the object",
         withBadges(json::parse(R"([{"name": "B", "prefab": "Badge"}])"), "Early"),
         "scenes/s.json: B (Badge): .: Limb: link: dangling reference: the scene has no object 'Late'"},
        {"used in a nested copy", withBadges(json::parse(R"([{"name": "P", "prefab": "Pack"}])"), "Early"),
         "scenes/s.json: P (Pack > Badge): Inner: Limb: link: dangling reference: the scene has no object "
         "'Late'"},
        {"a binding to a scene object without its component", plainTarget,
         "scenes/s.json: B (Badge): .: Limb: onHit[0]: object '/Levels/Z1' has no Limb component"},
        {"spawned during play, where no scene surrounds the copy",
         withBadges(json::parse(
             R"([{"name": "S", "components": [{"type": "Limb", "fields": {"owner": "World", "twin": "Pack"}}]}])")),
         "scenes/s.json: S: Limb: twin: template 'Pack' names objects of the scene copying it, so it cannot "
         "be made during play"},
    };
    for (const auto& refusal : cases) {
        SCOPED_TRACE(refusal.label);
        TemplateGame game(refusal.scene);
        EXPECT_EQ(game.engine.loader().checkAll(), std::vector<std::string>{refusal.message});
    }
}

TEST(InstanceOverrides, ACopyMadeDuringPlayHasNoSceneToName) {
    TemplateGame game(baseScene());
    try {
        // Taking the template from the loader is expected to work; building a copy of it outside
        // any scene is what must be refused.
        game.engine.loader().instantiate(*game.engine.loader().prefab("Badge"));
        FAIL() << "a copy built alone took a reference into a scene";
    } catch (const LoadError& error) {
        // The badge names several scene objects, but the load stops with an exception at the first
        // field that fails, its owner.
        EXPECT_STREQ(
            error.what(),
            "prefabs/Badge.json: Badge: Limb: owner: dangling reference: '/World/Spot' names an object "
            "of the scene copying the template, and this copy is built alone");
    }
}

}  // namespace
}  // namespace engine
