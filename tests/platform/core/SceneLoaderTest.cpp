/*
 * Checks that scene, template and build list files turn into the right objects, and that broken
 * ones are refused with an exact message and no trace left behind. One base scene, held as parsed
 * JSON, uses each kind of field; the broken scenes are mostly that scene with a single patch
 * applied. A small game class writes the files to a temporary folder and sets up an engine on it.
 * Two test components read their fields through reflection and log their hooks, so tests can
 * compare the loaded values and the hook order, or show that no hook ran.
 */
#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "platform/audio/AudioSystem.h"
#include "platform/core/ControlEvent.h"
#include "platform/core/Engine.h"
#include "platform/core/SceneLoader.h"
#include "support/Refusal.h"
#include "support/TempDir.h"

namespace engine {
namespace {

namespace fs = std::filesystem;
using nlohmann::json;

// What the hooks saw, in the order they ran.
std::vector<std::string>& hookLog() {
    // Shared by the whole process. The TestGame constructor empties it, so making another TestGame
    // in the middle of a test would lose the notes taken so far.
    static std::vector<std::string> log;
    return log;
}

// Serves as the thing that others point at. It logs creation and enabling separately, so a
// disabled component shows up as created without a matching enabled note.
class Target final : public Component {
    SNIPER_COMPONENT(Target)

public:
    int hits = 0;
    int fired = 0;
    Ref<GameObject> partner;

    void reflect(FieldVisitor& v) override {
        field(v, "Hits", hits);
        // Optional because several targets in the scene name no partner, and a required reference
        // that is absent gets the file refused. Plain values such as the hits need no such mark:
        // when absent they keep their default.
        field(v, "Partner", partner, Need::Optional);
        // The name is what an event binding in a scene file looks up; the counter lets a test see
        // that the binding reached this very component.
        v.operation("Fire", [this] { ++fired; });
    }
    void onCreated() override { hookLog().push_back("created " + gameObject().path()); }
    void onEnable() override { hookLog().push_back("enabled " + gameObject().path()); }
};

// Contains a list of itself, so a file can nest it to any depth. The test of the nesting limit
// relies on that.
struct Branch {
    int value = 0;
    std::vector<Branch> kids;
    void reflect(FieldVisitor& v) {
        field(v, "Value", value);
        field(v, "Kids", kids);
    }
};

struct Stage {
    std::string title;
    Ref<GameObject> levelObject;
    // The first level in the base scene leaves the stars out and must come back with this 5; the
    // second one gives 3.
    int stars = 5;
    void reflect(FieldVisitor& v) {
        field(v, "Title", title);
        field(v, "LevelObject", levelObject);
        field(v, "Stars", stars);
    }
};

struct Setup {
    std::string mode = "easy";
    std::vector<Stage> levels;
    void reflect(FieldVisitor& v) {
        field(v, "Mode", mode);
        field(v, "Levels", levels);
    }
};

// Holds one field of each kind the tests cover. The defaults differ from what the base scene
// gives, so a field that was never read shows up: the count starts at -1 and the file says 7.
class Probe final : public Component {
    SNIPER_COMPONENT(Probe)

public:
    int count = -1;
    float speed = 0.0f;
    bool armed = false;
    std::string label;
    // The base scene leaves this field out, so the text must survive the load unchanged.
    std::string note = "keep";
    glm::vec3 offset{0.0f};
    glm::vec4 tint{0.0f};
    Ref<GameObject> anchor;
    Ref<Target> aim;
    Ref<GameObject> backup;
    std::shared_ptr<AudioClip> shot;
    std::shared_ptr<const Prefab> spawn;
    SpriteName icon;
    // Starts with a name so that the empty string in the file is seen to replace it, and is not
    // taken for an absent field.
    SpriteName plain = "coin";
    ControlEvent onFire;
    Setup setup;
    std::vector<int> scores;
    Branch tree;
    // Tells the outcomes apart: -1 if the created hook never ran, -2 if the reference was not yet
    // set, 0 if the target existed but its fields were unread, and 3 when all was in place.
    int aimHitsWhenCreated = -1;

    void reflect(FieldVisitor& v) override {
        field(v, "Count", count);
        field(v, "Speed", speed);
        field(v, "Armed", armed);
        field(v, "Label", label);
        field(v, "Note", note);
        field(v, "Offset", offset);
        field(v, "Tint", tint);
        field(v, "Anchor", anchor);
        field(v, "Aim", aim);
        field(v, "Backup", backup, Need::Optional);
        field(v, "Shot", shot);
        field(v, "Spawn", spawn);
        field(v, "Icon", icon);
        field(v, "Plain", plain);
        field(v, "OnFire", onFire);
        field(v, "Setup", setup);
        field(v, "Scores", scores);
        field(v, "Tree", tree);
    }
    void onCreated() override {
        // The aimed-at object comes later in the file; its fields must already be read.
        aimHitsWhenCreated = aim ? aim->hits : -2;
        hookLog().push_back("created " + gameObject().path());
    }
};

// A JSON pointer into the base scene: World is object 0, Gun its child 0, and the Probe Gun's
// component 0. Reordering the scene would send the patches built on it elsewhere.
const char* const kGunFields = "/objects/0/children/0/components/0/fields";

const json& baseScene() {
    // Parsed once and shared; patches work on copies. Two objects are named Dummy on purpose, with
    // 3 and 9 hits, to show that a path picks the first. Spot is inactive yet still named by
    // references, which must find it all the same.
    static const json scene = json::parse(R"({"objects": [
      {"name": "World", "components": [{"type": "Target", "fields": {"Hits": 1}}], "children": [
        {"name": "Gun", "tag": "Player", "position": [1, 2, 3], "rotation": [0, 30, 0], "scale": [2, 2, 2],
         "components": [{"type": "Probe", "fields": {
           "Count": 7, "Speed": 2.5, "Armed": true, "Label": "scope",
           "Offset": [1, 2, 3], "Tint": [0.25, 0.5, 0.75, 1],
           "Anchor": "World/Spot", "Aim": "World/Dummy", "Backup": null, "Shot": "bang", "Spawn": "Bullet",
           "Icon": "crosshair", "Plain": "",
           "OnFire": [{"object": "Canvas/Panel/Button", "component": "Target", "operation": "Fire"}],
           "Setup": {"Mode": "hard", "Levels": [{"Title": "one", "LevelObject": "World/Spot"},
                                                {"Title": "two", "LevelObject": "Canvas/Panel", "Stars": 3}]},
           "Scores": [10, 20, 30],
           "Tree": {"Value": 1, "Kids": [{"Value": 2}]}}}]},
        {"name": "Dummy", "components": [{"type": "Target", "fields": {"Hits": 3}}]},
        {"name": "Dummy", "components": [{"type": "Target", "enabled": false, "fields": {"Hits": 9}}]},
        {"name": "Spot", "active": false, "components": [{"type": "Target"}]}]},
      {"name": "Canvas", "children": [{"name": "Panel", "children": [
        {"name": "Button", "components": [{"type": "Target", "fields": {"Partner": "World/Gun"}}]}]}]}
    ]})");
    return scene;
}

// The trail refers to its root by the template's own name. That has to keep working in copies
// which a scene names differently or hangs under a parent.
const char* const kBullet = R"({"object": {"name": "Bullet", "position": [0, 0, 1],
  "components": [{"type": "Target", "fields": {"Hits": 1}}],
  "children": [{"name": "Trail", "components": [{"type": "Target", "fields": {"Partner": "Bullet"}}]}]}})";

using testsupport::TempDir;

// An engine on a fresh asset directory holding the base scene and the Bullet template.
class TestGame {
public:
    // Everything the base scene refers to must be in place before a test loads it: both component
    // types, the clip, the template and the picture. Leaving one out would turn a good scene into
    // a refused one.
    TestGame() {
        hookLog().clear();
        engine.registry().add<Target>();
        engine.registry().add<Probe>();
        engine.service<engine::AudioSystem>().addClip(
            std::make_shared<AudioClip>("bang", std::vector<float>{0.0f}));
        write("build.json", R"({"scenes": [{"name": "Test", "file": "scenes/test.json"}]})");
        write("scenes/test.json", baseScene().dump());
        write("prefabs/Bullet.json", kBullet);
        write("ui/crosshair.svg", R"(<svg xmlns="http://www.w3.org/2000/svg" width="8" height="8"/>)");
        engine.setAssets(dir.path());
    }

    // Replaces a file that is already there, so a test can break one of the standard files. The
    // stream is a temporary and closes at the end of its statement, so the text is on disk before
    // the loader reads it.
    void write(const std::string& file, const std::string& text) const {
        fs::create_directories((dir.path() / file).parent_path());
        std::ofstream(dir.path() / file, std::ios::trunc) << text;
    }
    SceneLoader& loader() { return engine.loader(); }

    // Declared ahead of the engine, so it is destroyed after it and the files outlive their
    // reader.
    TempDir dir;
    Engine engine;
};

using testsupport::refusal;

std::string loadError(TestGame& game, const std::string& file) {
    return refusal([&] { game.loader().loadScene(file); });
}

// Wraps the one operation in an array, as a JSON patch is a list of operations, and gives back the
// text of the patched copy.
std::string patched(json patch) { return baseScene().patch(json::array({std::move(patch)})).dump(); }
// On an object's member, "add" replaces an existing value and creates a missing one, so it serves
// for both wrong values and unknown keys. With a path that ends in an array index it would insert
// an item and shift the rest instead.
std::string set(const std::string& path, json value) {
    return patched({{"op", "add"}, {"path", path}, {"value", std::move(value)}});
}
// The name may itself be a path: "Setup/Levels/0/Colour" reaches into the first record of the
// array.
std::string gunField(const std::string& name, json value) { return set(kGunFields + ("/" + name), value); }

TEST(SceneLoaderRoundTrip, EveryFieldKindAndReferenceIsReadBeforeHooksRun) {
    TestGame game;
    game.loader().loadScene("scenes/test.json");

    const auto roots = game.engine.roots();
    ASSERT_EQ(roots.size(), 2u);
    GameObject& world = *roots[0];
    GameObject& gun = *world.findChild("Gun");
    GameObject& spot = *world.findChild("Spot");
    GameObject& panel = *roots[1]->findChild("Panel");
    GameObject& button = *panel.findChild("Button");
    const auto& probe = *gun.getComponent<Probe>();

    EXPECT_EQ(gun.tag(), "Player");
    EXPECT_EQ(world.tag(), "Untagged");
    EXPECT_FALSE(spot.activeSelf());
    EXPECT_EQ(gun.transform().localPosition, glm::vec3(1, 2, 3));
    // The file gives angles in degrees. The dot product of two equal unit quaternions is 1, and
    // the tolerance takes up float rounding.
    EXPECT_NEAR(glm::dot(gun.transform().localRotation, glm::quat(glm::radians(glm::vec3(0, 30, 0)))), 1.0f,
                1e-6f);
    EXPECT_EQ(gun.transform().localScale, glm::vec3(2, 2, 2));

    EXPECT_EQ(probe.count, 7);
    EXPECT_FLOAT_EQ(probe.speed, 2.5f);
    EXPECT_TRUE(probe.armed);
    EXPECT_EQ(probe.label, "scope");
    EXPECT_EQ(probe.note, "keep");
    EXPECT_EQ(probe.offset, glm::vec3(1, 2, 3));
    EXPECT_EQ(probe.tint, glm::vec4(0.25f, 0.5f, 0.75f, 1.0f));
    EXPECT_EQ(probe.anchor.get(), &spot);
    // Children keep their file order: Gun is 0, the two Dummy objects are 1 and 2, Spot is 3.
    EXPECT_EQ(probe.aim.get(), world.child(1)->getComponent<Target>());  // the first "Dummy"
    EXPECT_FALSE(probe.backup);
    // Pointers are compared here and for the template below: the fields must share the engine's
    // clip and the loader's template, not hold copies.
    EXPECT_EQ(probe.shot, game.engine.service<engine::AudioSystem>().clip("bang"));
    EXPECT_EQ(probe.spawn, game.loader().prefab("Bullet"));
    EXPECT_EQ(probe.icon, "crosshair");
    EXPECT_TRUE(probe.plain.empty()) << "the empty name is a plain box";
    ASSERT_EQ(probe.onFire.bindings().size(), 1u);
    EXPECT_EQ(probe.onFire.bindings()[0].target.get(), &button);
    EXPECT_EQ(probe.onFire.bindings()[0].component, "Target");
    EXPECT_EQ(probe.onFire.bindings()[0].operation, "Fire");
    // Runs the whole chain from the file's text: find the button, its Target, then the operation
    // by name.
    probe.onFire.invoke();
    EXPECT_EQ(button.getComponent<Target>()->fired, 1);

    EXPECT_EQ(probe.setup.mode, "hard");
    ASSERT_EQ(probe.setup.levels.size(), 2u);
    EXPECT_EQ(probe.setup.levels[0].title, "one");
    EXPECT_EQ(probe.setup.levels[0].levelObject.get(), &spot);
    EXPECT_EQ(probe.setup.levels[0].stars, 5);
    EXPECT_EQ(probe.setup.levels[1].title, "two");
    EXPECT_EQ(probe.setup.levels[1].levelObject.get(), &panel);
    EXPECT_EQ(probe.setup.levels[1].stars, 3);
    EXPECT_EQ(probe.scores, (std::vector<int>{10, 20, 30}));
    EXPECT_EQ(probe.tree.value, 1);
    ASSERT_EQ(probe.tree.kids.size(), 1u);
    EXPECT_EQ(probe.tree.kids[0].value, 2);

    EXPECT_FALSE(world.child(2)->getComponent<Target>()->enabled());
    EXPECT_EQ(button.getComponent<Target>()->partner.get(), &gun);
    EXPECT_EQ(probe.aimHitsWhenCreated, 3);
    // Objects come depth first, each created and enabled before the next. Gun has no enabled note
    // because Probe does not log that hook, the second Dummy has none because its component is
    // disabled, and Spot is missing altogether because the object is inactive.
    EXPECT_EQ(hookLog(),
              (std::vector<std::string>{"created World", "enabled World", "created World/Gun",
                                        "created World/Dummy", "enabled World/Dummy", "created World/Dummy",
                                        "created Canvas/Panel/Button", "enabled Canvas/Panel/Button"}));
}

struct BrokenCase {
    const char* label;
    std::string scene;
    // Messages run file, object path, component, field, then the problem, with "-" for a part that
    // does not apply. The comparison is exact, so a change of wording in the loader has to be made
    // here too.
    std::string expected;
    // Cases that do not give a template get the sound one; only the last case replaces it.
    std::string bullet = kBullet;
};

std::vector<BrokenCase> brokenCases() {
    const std::string gun = "scenes/broken.json: World/Gun: Probe: ";
    json chain = {{"name", "n"}};
    std::string chainPath = "n";
    // Starting from one object, 32 wraps make 33 nested ones. The path gets 31 additions and so
    // names 32 objects: the refusal is reported at the 32nd, about its first child.
    for (int i = 0; i < 32; ++i) {
        chain = {{"name", "n"}, {"children", json::array({chain})}};
        if (i > 0) chainPath += "/n";
    }
    json branch = {{"Value", 0}};
    // Twenty nested lists go past the limit, which the expected path puts at the sixteenth. That
    // fits a count where the Tree record is one level and each Kids list with its item two more: 1
    // + 16 * 2 = 33.
    for (int i = 0; i < 20; ++i) branch = {{"Kids", json::array({branch})}};
    std::string branchPath = "Tree";
    for (int i = 0; i < 16; ++i) branchPath += ".Kids[0]";

    return {
        {"unknown component", set("/objects/0/children/0/components/0/type", "Nope"),
         "scenes/broken.json: World/Gun: Nope: -: unknown component type"},
        {"unknown field", gunField("Colour", 1), gun + "Colour: unknown field"},
        {"unknown field in a record of an array", gunField("Setup/Levels/0/Colour", 1),
         gun + "Setup.Levels[0].Colour: unknown field"},
        {"unknown object key", set("/objects/1/colour", "red"),
         "scenes/broken.json: Canvas: -: colour: unknown key"},
        {"int given a fraction", gunField("Count", 1.5),
         gun + "Count: wrong type: expected an integer, found a number"},
        {"int beyond range", gunField("Count", 3000000000u), gun + "Count: integer out of range"},
        {"int array item given a string", gunField("Scores", {10, 20, "x"}),
         gun + "Scores[2]: wrong type: expected an integer, found a string"},
        {"bool given a string", gunField("Armed", "yes"),
         gun + "Armed: wrong type: expected a boolean, found a string"},
        {"vec3 too short", gunField("Offset", {1, 2}),
         gun + "Offset: wrong type: expected an array of 3 numbers, found an array of 2 values"},
        {"object path given a number", gunField("Anchor", 5),
         gun + "Anchor: wrong type: expected an object path, found a number"},
        {"dangling object path", gunField("Anchor", "World/Nowhere"),
         gun + "Anchor: dangling reference: no object 'World/Nowhere'"},
        {"dangling path in a record of an array", gunField("Setup/Levels/1/LevelObject", "Canvas/Gone"),
         gun + "Setup.Levels[1].LevelObject: dangling reference: no object 'Canvas/Gone'"},
        {"object lacking the component", gunField("Aim", "Canvas/Panel"),
         gun + "Aim: object 'Canvas/Panel' has no Target component"},
        {"unknown clip", gunField("Shot", "boom"), gun + "Shot: unknown clip 'boom'"},
        {"unknown template", gunField("Spawn", "Missing"), gun + "Spawn: unknown template 'Missing'"},
        {"unknown sprite", gunField("Icon", "crosshairs"),
         gun + "Icon: unknown sprite 'crosshairs': there is no ui/crosshairs.svg or ui/crosshairs.png"},
        {"sprite name leaving the picture folder", gunField("Icon", "../ui/crosshair"),
         gun + "Icon: unknown sprite '../ui/crosshair': there is no ui/../ui/crosshair.svg or "
               "ui/../ui/crosshair.png"},
        {"sprite name given a number", gunField("Icon", 3),
         gun + "Icon: wrong type: expected a sprite name, found a number"},
        {"required reference absent",
         patched({{"op", "remove"}, {"path", kGunFields + std::string("/Anchor")}}),
         gun + "Anchor: missing required reference"},
        {"required reference null", gunField("Anchor", nullptr), gun + "Anchor: missing required reference"},
        {"event operation unknown", gunField("OnFire/0/operation", "Explode"),
         gun + "OnFire[0]: component Target of 'Canvas/Panel/Button' has no operation 'Explode'"},
        {"event component missing", gunField("OnFire/0/component", "Probe"),
         gun + "OnFire[0]: object 'Canvas/Panel/Button' has no Probe component"},
        {"malformed JSON", "{\"objects\": [\n  {\"name\" \"World\"}\n]}",
         "scenes/broken.json: -: -: -: parse error at line 2, column 17"},
        {"objects nested too deep", json{{"objects", json::array({chain})}}.dump(),
         "scenes/broken.json: " + chainPath + ": -: children[0]: objects nested deeper than 32 levels"},
        {"fields nested too deep", gunField("Tree", branch),
         gun + branchPath + ": fields nested deeper than 32 levels"},
        {"broken template", baseScene().dump(),
         "prefabs/Bullet.json: Bullet: Target: Hits: wrong type: expected an integer, found a string",
         R"({"object": {"name": "Bullet", "components": [{"type": "Target", "fields": {"Hits": "many"}}]}})"},
    };
}

TEST(SceneLoaderRefusal, EachBrokenFileGivesOneExactMessageAndLeavesNothing) {
    for (const BrokenCase& broken : brokenCases()) {
        SCOPED_TRACE(broken.label);
        // A new game for each case: its constructor empties the hook log, so the checks below
        // speak of this case alone.
        TestGame game;
        // Written before the first load, so the loader has not yet read the sound template and
        // meets this text instead.
        game.write("prefabs/Bullet.json", broken.bullet);
        game.write("scenes/broken.json", broken.scene);
        EXPECT_EQ(loadError(game, "scenes/broken.json"), broken.expected);
        EXPECT_TRUE(game.engine.roots().empty());
        EXPECT_TRUE(hookLog().empty());
    }
}

TEST(SceneLoaderRefusal, FailingLateLeavesTheLoadedSceneAsItWas) {
    TestGame game;
    game.loader().loadScene("scenes/test.json");
    // Holds the root pointers, so the later comparison shows that these are the same objects and
    // not equal ones built anew.
    const auto before = game.engine.roots();
    const auto hooksBefore = hookLog();
    // The very last field of the file, so everything else was built first.
    game.write("scenes/late.json",
               set("/objects/1/children/0/children/0/components/0/fields/Partner", "World/Nowhere"));

    EXPECT_EQ(loadError(game, "scenes/late.json"),
              "scenes/late.json: Canvas/Panel/Button: Target: Partner: dangling reference: no object "
              "'World/Nowhere'");
    EXPECT_EQ(game.engine.roots(), before);
    EXPECT_EQ(hookLog(), hooksBefore);
    // A frame is run as well, so that any work the failed load had left waiting would show in the
    // next check.
    game.engine.stepFrames(1);
    EXPECT_EQ(game.engine.find("World/Gun"), before[0]->findChild("Gun"));
}

TEST(SceneLoaderTemplates, InstantiateGivesIndependentCopiesWiredWithinThemselves) {
    TestGame game;
    const auto bullet = game.loader().prefab("Bullet");
    // Asking twice gives the same template object, and the next two checks show that reading it
    // puts nothing in the scene and runs no hook.
    EXPECT_EQ(game.loader().prefab("Bullet"), bullet);
    EXPECT_TRUE(game.engine.roots().empty());
    EXPECT_TRUE(hookLog().empty());

    GameObject& barrel = game.engine.createObject("Barrel");
    barrel.transform().localPosition = {10, 0, 0};
    // The two ways in are both used: the loader with a parent, and the engine with the shared
    // template and no parent.
    GameObject& first = game.loader().instantiate(*bullet, &barrel);
    GameObject& second = game.engine.instantiate(bullet);

    ASSERT_NE(&first, &second);
    EXPECT_EQ(first.parent(), &barrel);
    EXPECT_EQ(second.parent(), nullptr);
    EXPECT_EQ(first.transform().localPosition, glm::vec3(0, 0, 1));
    // The barrel at (10, 0, 0) plus the local (0, 0, 1) gives (10, 0, 1); the template's own
    // placement is kept as local.
    EXPECT_EQ(first.transform().position(), glm::vec3(10, 0, 1));
    for (GameObject* copy : {&first, &second})
        EXPECT_EQ(copy->findChild("Trail")->getComponent<Target>()->partner.get(), copy);
    first.getComponent<Target>()->hits = 4;
    EXPECT_EQ(second.getComponent<Target>()->hits, 1);
    // No frame has been stepped, so the hooks ran inside the instantiate calls. The paths begin
    // with Barrel, which means the parent was set before the first hook.
    EXPECT_EQ(hookLog(), (std::vector<std::string>{
                             "created Barrel/Bullet", "enabled Barrel/Bullet", "created Barrel/Bullet/Trail",
                             "enabled Barrel/Bullet/Trail", "created Bullet", "enabled Bullet",
                             "created Bullet/Trail", "enabled Bullet/Trail"}));
}

TEST(SceneLoaderTemplates, SceneInstancesAreTemplateCopiesWithTheScenesNameAndPlacement) {
    TestGame game;
    // Shot1 replaces the template's tag and its position of (0, 0, 1). The watcher reaches into
    // the copy by the scene's name for it, Shot1, where the template says Bullet.
    game.write("scenes/instances.json", R"({"objects": [
      {"name": "Street", "children": [
        {"name": "Shot1", "prefab": "Bullet", "tag": "Enemy", "position": [5, 0, 0]},
        {"name": "Shot2", "prefab": "Bullet", "active": false}]},
      {"name": "Watcher", "components": [{"type": "Target", "fields": {"Partner": "Street/Shot1/Trail"}}]},
      {"name": "Loose", "prefab": "Bullet"}]})");
    game.loader().loadScene("scenes/instances.json");

    GameObject* shot = game.engine.find("Street/Shot1");
    ASSERT_NE(shot, nullptr);
    EXPECT_EQ(shot->tag(), "Enemy");
    EXPECT_EQ(shot->transform().localPosition, glm::vec3(5, 0, 0));
    EXPECT_EQ(shot->getComponent<Target>()->hits, 1);
    EXPECT_EQ(shot->findChild("Trail")->getComponent<Target>()->partner.get(), shot)
        << "references inside a copy stay inside it";
    EXPECT_EQ(game.engine.find("Watcher")->getComponent<Target>()->partner.get(), shot->findChild("Trail"));
    EXPECT_EQ(game.engine.find("Street/Shot2"), nullptr) << "the scene's active flag wins";
    EXPECT_NE(game.engine.find("Loose/Trail"), nullptr);

    struct Case {
        const char* object;
        const char* message;
    };
    // The second case shows that an entry made from a template may not list components of its own,
    // not even an empty list.
    for (const Case& c : {Case{R"({"name": "X", "prefab": "Nowhere"})",
                               "scenes/bad.json: X: -: prefab: unknown template 'Nowhere'"},
                          Case{R"({"name": "X", "prefab": "Bullet", "components": []})",
                               "scenes/bad.json: X: -: components: unknown key"}}) {
        game.write("scenes/bad.json", std::string(R"({"objects": [)") + c.object + "]}");
        EXPECT_EQ(refusal([&] { game.loader().loadScene("scenes/bad.json"); }), c.message);
    }
}

TEST(SceneLoaderBuildOrder, ReadsEntriesAndRefusesBrokenOnes) {
    TestGame game;
    // Two entries may share a file; it is the names that must differ, as a case further down
    // shows.
    game.write("build.json", R"({"scenes": [{"name": "Test", "file": "scenes/test.json"},
                                            {"name": "Again", "file": "scenes/test.json"}]})");
    const auto order = game.loader().readBuildOrder();
    ASSERT_EQ(order.size(), 2u);
    EXPECT_EQ(order[1].name, "Again");
    EXPECT_EQ(order[1].file, "scenes/test.json");

    // A null text stands for no file at all. The cut-off list is 12 characters long, so its parse
    // error is reported at column 13, just past the end.
    const struct {
        const char* text;
        const char* expected;
    } cases[] = {
        {nullptr, "build.json: -: -: -: file not found"},
        {R"({"scenes": [})", "build.json: -: -: -: parse error at line 1, column 13"},
        {R"({"scenes": [{"name": "A", "file": "scenes/test.json"}, {"name": "B", "file": "scenes/gone.json"}]})",
         "build.json: -: -: scenes[1].file: file not found: scenes/gone.json"},
        {R"({"scenes": [{"name": "A", "file": "scenes/test.json"}, {"name": "A", "file": "scenes/test.json"}]})",
         "build.json: -: -: scenes[1].name: duplicate scene name 'A'"},
        {R"({"scenes": [{"name": "A", "path": "scenes/test.json"}]})",
         "build.json: -: -: scenes[0].path: unknown key"},
    };
    // One game serves all cases, so each read must go back to the disk. The case that removes the
    // file needs no repair, as the next one writes it again.
    for (const auto& broken : cases) {
        if (broken.text)
            game.write("build.json", broken.text);
        else
            fs::remove(game.dir.path() / "build.json");
        EXPECT_EQ(refusal([&] { game.loader().readBuildOrder(); }), broken.expected);
    }
}

TEST(SceneLoaderCheckAll, ReportsOnlyTheBrokenFilesWithoutRunningHooks) {
    TestGame game;
    EXPECT_TRUE(game.loader().checkAll().empty());
    // The build list does not name this scene, so reporting it takes a search of the files
    // themselves. The sound base scene must stay out of the report.
    game.write("scenes/broken.json", gunField("Count", "seven"));

    EXPECT_EQ(
        game.loader().checkAll(),
        std::vector<std::string>{
            "scenes/broken.json: World/Gun: Probe: Count: wrong type: expected an integer, found a string"});
    EXPECT_TRUE(game.engine.roots().empty());
    EXPECT_TRUE(hookLog().empty());
}

TEST(SceneLoaderCheckAll, ABrokenTemplateIsReportedOnceInItsOwnFile) {
    TestGame game;
    // The base scene spawns this template and so runs into the same fault, yet the report must
    // hold the one message, under the template's file and not the scene's.
    game.write("prefabs/Bullet.json", R"({"object": {"name": "Bullet", "tag": 3}})");
    EXPECT_EQ(game.loader().checkAll(),
              std::vector<std::string>{"prefabs/Bullet.json: Bullet: -: tag: wrong type: "
                                       "expected a string, found a number"});
}

}  // namespace
}  // namespace engine
