/*
 * Spoils a throwaway copy of the shipped assets in one way per case and expects the game's check
 * mode to answer with exactly one message saying where the fault lies. A case pairs a label with a
 * function that does the damage and the message expected; the table test makes a fresh copy,
 * spoils it, runs the check and compares. Small builders write the deep, wide or looping templates
 * that the larger cases need. Two further tests call the engine's loaders directly, one with a
 * component that throws while it is read and one from a child process without root rights, and
 * expect each failure as a load error.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <climits>
#include <filesystem>
#include <fstream>
#include <functional>
#include <new>
#include <nlohmann/json.hpp>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

#include "app/Game.h"
#include "platform/core/Engine.h"
#include "platform/core/Fields.h"
#include "platform/core/SceneLoader.h"
#include "support/TempDir.h"

namespace {

namespace fs = std::filesystem;
using nlohmann::json;

// A copy of the shipped assets, spoilt one way per case and checked as `sniper --check` does.
class SpoiltAssets {
public:
    // The member dir_ is built before this body runs, so the target directory already exists.
    // Copying the whole tree for each object keeps one case's damage away from the shipped files
    // and from the other cases.
    SpoiltAssets() { fs::copy(SNIPER_TEST_ASSETS, root(), fs::copy_options::recursive); }

    // The assets sit one level below the temporary directory, which leaves room beside them for
    // files that count as outside the asset directory.
    fs::path root() const { return dir_.path() / "assets"; }
    fs::path outside() const { return dir_.path(); }

    // Replaces the file if it exists and makes missing folders first, so a case can overwrite a
    // shipped file or add a new one. The stream is a temporary: it is flushed and closed at the
    // end of its statement, before a later check reads the file.
    void write(const std::string& file, const std::string& text) const {
        fs::create_directories((root() / file).parent_path());
        std::ofstream(root() / file, std::ios::trunc) << text;
    }

    // Sets a value under the fields of the first component of `type` in the file, depth first.
    void setField(const std::string& file, const std::string& type, const std::string& pointer,
                  json value) const {
        // The document is parsed whole, changed in memory and written back. `fields` points into
        // it, so the document must stay alive and keep its layout until the value is set.
        json document = json::parse(std::ifstream(root() / file));
        json* fields = nullptr;
        // A template file holds one "object", a scene file a list of "objects". In a scene the
        // search stops at the first root that yields a match, so a later component of the same
        // type keeps its value.
        if (document.contains("object")) fields = findFields(document["object"], type);
        if (document.contains("objects"))
            for (json& object : document["objects"])
                if (!fields) fields = findFields(object, type);
        // A renamed type or a changed asset fails here, where the cause is plain. The assertion
        // only leaves this function, so the caller still goes on to run its check.
        ASSERT_NE(fields, nullptr) << "no " << type << " in " << file;
        (*fields)[json::json_pointer(pointer)] = std::move(value);
        write(file, document.dump(1));
    }

    // Runs the game in check mode in this process and returns one string per line of its error
    // stream. Neither the normal output nor the return value is looked at, so the error lines
    // alone decide a test.
    std::vector<std::string> check() const {
        Options options;
        options.check = true;
        options.assets = root().string();
        std::ostringstream out;
        std::ostringstream err;
        runGame(options, out, err);
        std::vector<std::string> problems;
        std::istringstream lines(err.str());
        for (std::string line; std::getline(lines, line);) problems.push_back(line);
        return problems;
    }

private:
    // Looks at the object's own components before going down into its children, and returns null
    // when the type is nowhere below. The result points into the caller's document and must not
    // outlive it.
    static json* findFields(json& object, const std::string& type) {
        if (const auto list = object.find("components"); list != object.end())
            for (json& component : *list)
                if (component["type"] == type) return &component["fields"];
        if (const auto children = object.find("children"); children != object.end())
            for (json& child : *children)
                if (json* found = findFields(child, type)) return found;
        return nullptr;
    }

    testsupport::TempDir dir_;
};

// Text of a template with `depth` objects around a leaf: nested(1) gives {"object": {"name": "n",
// "children": [{"name": "leaf"}]}}. Each step opens a brace and a bracket, so the JSON nests twice
// as fast as the objects do. Joining strings means no JSON value of that depth has to be built
// here.
std::string nested(int depth) {
    std::string text = R"({"object": )";
    for (int i = 0; i < depth; ++i) text += R"({"name": "n", "children": [)";
    text += R"({"name": "leaf"})";
    for (int i = 0; i < depth; ++i) text += "]}";
    return text + "}";
}

// L1 holds `copies` copies of L2, and so on down to the last, a lone object.
std::function<void(const SpoiltAssets&)> templateChain(int length, int copies) {
    // The captures are by value because the function runs long after templateChain has returned,
    // when the table test reaches its case.
    return [=](const SpoiltAssets& assets) {
        const auto name = [](int level) { return "L" + std::to_string(level); };
        // The templates L1 to L(length-1) refer onwards. With length 5 and 20 copies, the objects
        // per level number 1, 20, 400, 8,000 and 160,000, so five tiny files unfold to 168,421
        // objects.
        for (int level = 1; level < length; ++level) {
            json children = json::array();
            for (int i = 0; i < copies; ++i)
                children.push_back({{"name", "c" + std::to_string(i)}, {"prefab", name(level + 1)}});
            assets.write("prefabs/" + name(level) + ".json",
                         json{{"object", {{"name", "L"}, {"children", children}}}}.dump());
        }
        // The last template refers to nothing, which ends the chain. Without it the case would
        // report a missing file and never test the limit.
        assets.write("prefabs/" + name(length) + ".json", R"({"object": {"name": "L"}})");
    };
}

// L1 is a copy of L2, and so on down to the last, a lone object; or each a copy of the lone Base that
// adds a copy of the next.
std::function<void(const SpoiltAssets&)> copyChain(int length, bool added = false) {
    // With length 33 and `added` set, L1 is a copy of Base that adds a copy of L2 at its root, L2
    // does the same with L3, and so on. The depth then comes only through "add", a different route
    // from the plain "prefab" chain.
    return [=](const SpoiltAssets& assets) {
        for (int level = 1; level < length; ++level) {
            const json next = {{"name", "L"}, {"prefab", "L" + std::to_string(level + 1)}};
            // The call to json::array makes the single entry a list for certain; with nested
            // braces alone the library may read it as something else.
            const json copy = added ? json{{"name", "L"},
                                           {"prefab", "Base"},
                                           {"add", {{".", {{"objects", json::array({next})}}}}}}
                                    : next;
            assets.write("prefabs/L" + std::to_string(level) + ".json", json{{"object", copy}}.dump());
        }
        assets.write("prefabs/L" + std::to_string(length) + ".json", R"({"object": {"name": "L"}})");
        // Written in both modes, though only the chains with `added` set refer to it.
        assets.write("prefabs/Base.json", R"({"object": {"name": "B"}})");
    };
}

// A scene with one copy of the gangster, adding `objects` under its head.
std::string addingToAGangster(const json& objects) {
    // `objects` must be a JSON array, since it becomes the "objects" list of the change. The path
    // Hips/Torso/Head is counted from the copy's own root, so the head is at level four: G, Hips,
    // Torso, Head.
    return json{
        {"objects",
         {{{"name", "G"}, {"prefab", "Gangster"}, {"add", {{"Hips/Torso/Head", {{"objects", objects}}}}}}}}}
        .dump();
}

// Returns an array holding one object with length - 1 objects nested below it; the loop starts at
// 1 because the innermost object already counts. Built from the inside out, a length of 29 under
// the gangster's head reaches level 4 + 29 = 33, one past the limit of 32.
json chainOfObjects(int length) {
    json chain = {{"name", "n"}};
    for (int i = 1; i < length; ++i) chain = {{"name", "n"}, {"children", json::array({chain})}};
    return json::array({chain});
}

// One row of the table. The label appears in the trace of a failing case, as the loop gives no
// other sign of which row was running.
struct Hostile {
    const char* label;
    // Called once on a fresh copy, before the check. It may write any file, including ones beside
    // the asset directory.
    std::function<void(const SpoiltAssets&)> spoil;
    // The one message expected; "..." stands for any text.
    std::string message;
};

// A pattern without a gap must equal the whole message. Only the first "..." is a gap; a later one
// would be compared letter by letter as part of the tail.
bool matches(const std::string& message, const std::string& pattern) {
    const std::size_t gap = pattern.find("...");
    if (gap == std::string::npos) return message == pattern;
    const std::string head = pattern.substr(0, gap);
    const std::string tail = pattern.substr(gap + 3);
    // The length test stops head and tail from sharing characters: the pattern "ab...ba" must not
    // accept "aba", which starts with "ab" and ends with "ba" but has three characters where four
    // are needed.
    return message.size() >= head.size() + tail.size() && message.starts_with(head) &&
           message.ends_with(tail);
}

// Returns a function that makes the change later. It keeps the pointers as they are, so file, type
// and pointer must be string literals or live as long; the value is copied in. `pointer` is a JSON
// pointer below the fields: "/Levels/1/LevelTime" is the second entry of Levels, reported as
// Levels[1].LevelTime.
auto setting(const char* file, const char* type, const char* pointer, json value) {
    return [=](const SpoiltAssets& assets) { assets.setField(file, type, pointer, value); };
}

// Writes the content as raw text, which allows files that no JSON value could produce, such as one
// with the same key twice or a number too large for a double.
auto writing(const char* file, std::string content) {
    return [=](const SpoiltAssets& assets) { assets.write(file, content); };
}

std::vector<Hostile> hostileCases() {
    // Messages run file, object path, component, field, reason, with "-" for a part that does not
    // apply. These prefixes hold the parts that several rows share.
    const std::string rooftop = "scenes/rooftop.json: ";
    const std::string limb = "prefabs/PersonRig.json: PersonRig/Hips: ";
    const std::string shooter = "prefabs/Shooter.json: Shooter/";
    // The path climbs out of the asset directory to the file that the table test places there for
    // every case.
    const std::string outsideEntry = R"({"scenes": [{"name": "Out", "file": "../outside.json"}]})";
    // Values mostly lie clearly past a limit or on its excluded edge: a field of view of 0 fails
    // "greater than 0", and 5 MiB of spaces before {} exceeds the 4 MiB cap although the JSON
    // itself is tiny. In the chain of 100,000 templates the last 32 are L99969 to L100000, so
    // L99968 is the first found too deep.
    return {
        {"start level before the table", setting("scenes/rooftop.json", "LevelManager", "/StartLevel", -5),
         rooftop + "GameController: LevelManager: StartLevel: must lie between 1 and 2"},
        {"start level past the table", setting("scenes/rooftop.json", "LevelManager", "/StartLevel", INT_MAX),
         rooftop + "GameController: LevelManager: StartLevel: must lie between 1 and 2"},
        {"negative level time", setting("scenes/rooftop.json", "LevelManager", "/LevelTime", -1),
         rooftop + "GameController: LevelManager: LevelTime: must lie between 0 and 86400"},
        {"level table time beyond a day",
         setting("scenes/rooftop.json", "LevelManager", "/Levels/1/LevelTime", 1e9),
         rooftop + "GameController: LevelManager: Levels[1].LevelTime: must lie between 0 and 86400"},
        {"level table beyond any size",
         setting("scenes/rooftop.json", "LevelManager", "/Levels", std::vector<json>(5000, json::object())),
         rooftop + "GameController: LevelManager: Levels: more than 4096 items"},
        {"no zoom levels", setting("prefabs/Shooter.json", "ScopeGun", "/zoomFieldsOfView", json::array()),
         shooter + "Rifle: ScopeGun: zoomFieldsOfView: the number of items must lie between 1 and 16"},
        {"zoom levels of no view", setting("prefabs/Shooter.json", "ScopeGun", "/zoomFieldsOfView", {0, 0, 0}),
         shooter + "Rifle: ScopeGun: zoomFieldsOfView[0]: must be greater than 0 and at most 179"},
        {"camera of no view", setting("prefabs/Shooter.json", "Camera", "/fieldOfView", 0),
         shooter + "Camera: Camera: fieldOfView: must be greater than 0 and at most 179"},
        {"flat box", setting("prefabs/PersonRig.json", "BoxCollider", "/size", {0.3, 0, 0.3}),
         limb + "BoxCollider: size: every number must be greater than 0 and at most 100000"},
        {"box beyond the world", setting("prefabs/PersonRig.json", "BoxCollider", "/size", {3e38, 1, 1}),
         limb + "BoxCollider: size: every number must be greater than 0 and at most 100000"},
        {"negative font size", setting("prefabs/Button.json", "Text", "/fontSize", -24),
         "prefabs/Button.json: Button/Label: Text: fontSize: must lie between 1 and 300"},
        {"huge font size", setting("prefabs/Button.json", "Text", "/fontSize", 1000000),
         "prefabs/Button.json: Button/Label: Text: fontSize: must lie between 1 and 300"},
        {"hit zone feeding no body", setting("prefabs/PersonRig.json", "Hit_Body", "/damageManage", nullptr),
         limb + "Hit_Body: damageManage: missing required reference"},
        {"animator naming a missing controller",
         setting("prefabs/PersonRig.json", "Animator", "/controller", "tazget"),
         "prefabs/PersonRig.json: PersonRig: Animator: controller: controllers/tazget.json: -: -: -: file not "
         "found"},
        {"object placed beyond the world",
         writing("scenes/far.json", R"({"objects": [{"name": "Far", "position": [1e30, 0, 0]}]})"),
         "scenes/far.json: Far: -: position: every number must lie between -100000 and 100000"},
        {"template nested 90,000 deep", writing("prefabs/Deep.json", nested(90000)),
         "prefabs/Deep.json: -: -: -: nested deeper than 256 levels"},
        {"template copying itself",
         writing("prefabs/Self.json",
                 R"({"object": {"name": "S", "children": [{"name": "s", "prefab": "Self"}]}})"),
         "prefabs/Self.json: S/s: -: prefab: templates copy each other in a loop: Self > Self"},
        {"two templates copying each other",
         [](const SpoiltAssets& assets) {
             // The loop closes only across two files: A holds a child copied from B, and B is
             // itself a copy of A. The message is placed in B, whose reference leads back to the
             // start, and spells out the path A > B > A.
             assets.write("prefabs/A.json",
                          R"({"object": {"name": "A", "children": [{"name": "b", "prefab": "B"}]}})");
             assets.write("prefabs/B.json", R"({"object": {"name": "B", "prefab": "A"}})");
         },
         "prefabs/B.json: B: -: prefab: templates copy each other in a loop: A > B > A"},
        {"a chain of 33 templates, each copying the next", templateChain(33, 1),
         "prefabs/L1.json: -: -: -: templates nested deeper than 32 levels"},
        {"a chain of 33 templates, each adding a copy of the next", copyChain(33, true),
         "prefabs/L1.json: -: -: -: templates nested deeper than 32 levels"},
        // Every template above the 32 at the end copies the one too deep, so that one is the cause.
        {"a chain of 100,000 templates, each a copy of the next", copyChain(100000),
         "prefabs/L99968.json: -: -: -: templates nested deeper than 32 levels"},
        // 168,421 objects in all.
        {"five templates, each copying the next twenty times", templateChain(5, 20),
         "prefabs/L1.json: -: -: -: more than 100000 objects and components, template copies included"},
        // The head lies four levels down in the scene: a chain of 29 objects below it is one too deep.
        {"objects added past the nesting limit",
         writing("scenes/deep.json", addingToAGangster(chainOfObjects(29))),
         "scenes/deep.json: G (Gangster > PersonRig): Hips/Torso/Head/...: -: children[0]: objects nested "
         "deeper than 32 levels"},
        {"objects added beyond the build budget",
         writing("scenes/many.json", addingToAGangster(std::vector<json>(100000, {{"name", "n"}}))),
         "scenes/many.json: -: -: -: more than 100000 objects and components, template copies included"},
        {"key given twice in a scene",
         writing("scenes/twice.json", R"({"objects": [{"name": "A", "components": [
             {"type": "Camera", "fields": {"depth": 1, "depth": 2}}]}]})"),
         "scenes/twice.json: -: -: objects[0].components[0].fields.depth: duplicate key 'depth'"},
        {"key given twice in the build order",
         writing("build.json", R"({"scenes": [], "scenes": [{"name": "A", "file": "scenes/rooftop.json"}]})"),
         "build.json: -: -: scenes: duplicate key 'scenes'"},
        {"scene file over the size cap", writing("scenes/big.json", std::string(5 << 20, ' ') + "{}"),
         "scenes/big.json: -: -: -: larger than 4 MiB"},
        {"number beyond a double",
         writing("scenes/huge.json", R"({"objects": [{"name": "A", "scale": [1e400, 1, 1]}]})"),
         "scenes/huge.json: -: -: -: parse error: number too large"},
        {"build entry leaving the directory", writing("build.json", outsideEntry),
         "build.json: -: -: scenes[0].file: lies outside the asset directory: ../outside.json"},
        {"build entry by absolute path",
         [](const SpoiltAssets& assets) {
             // The absolute path differs from run to run with the temporary directory, so the
             // expected message ends in a gap.
             const std::string file = (assets.outside() / "outside.json").string();
             assets.write("build.json",
                          json{{"scenes", json::array({{{"name", "Out"}, {"file", file}}})}}.dump());
         },
         "build.json: -: -: scenes[0].file: lies outside the asset directory: ..."},
        {"build entry through a link out",
         [](const SpoiltAssets& assets) {
             fs::create_directories(assets.root() / "levels");
             // The entry's path, levels/out.json, stays inside the asset directory as text; only
             // following the link shows that it leads out. The expected refusal therefore needs
             // the real target to be looked at.
             fs::create_symlink(assets.outside() / "outside.json", assets.root() / "levels" / "out.json");
             assets.write("build.json", R"({"scenes": [{"name": "Out", "file": "levels/out.json"}]})");
         },
         "build.json: -: -: scenes[0].file: lies outside the asset directory: levels/out.json"},
        {"build entry naming a directory",
         [](const SpoiltAssets& assets) {
             // The name ends in .json but belongs to a directory, so the failure appears only when
             // the entry is looked up on disk.
             fs::create_directories(assets.root() / "levels" / "dir.json");
             assets.write("build.json", R"({"scenes": [{"name": "D", "file": "levels/dir.json"}]})");
         },
         "build.json: -: -: scenes[0].file: cannot be read: it is a directory: levels/dir.json"},
    };
}

TEST(ContentLimits, HostileContentIsRefusedOnceNamingWhereItIs) {
    for (const Hostile& hostile : hostileCases()) {
        SCOPED_TRACE(hostile.label);
        SpoiltAssets assets;
        // Readable broken content that must never be reached.
        std::ofstream(assets.outside() / "outside.json") << R"({"objects": 3})";
        // The damage comes after the outside file is written, so links and paths made by a case
        // lead to a file that exists. Had the check read that file, it would complain about its
        // content and the message would differ.
        hostile.spoil(assets);
        const std::vector<std::string> problems = assets.check();
        // Exactly one message is required: none means the fault was accepted, and more mean that
        // one fault was reported repeatedly or set off others. It must be an assertion that stops
        // the test, because the next line reads the first entry.
        ASSERT_EQ(problems.size(), 1u) << ::testing::PrintToString(problems);
        EXPECT_TRUE(matches(problems[0], hostile.message)) << problems[0];
    }
}

// The baseline for the table above: as an unspoilt copy gives no message at all, the single
// message of each case must come from its own damage.
TEST(ContentLimits, ShippedAssetsStayWithinEveryLimit) {
    EXPECT_EQ(SpoiltAssets().check(), std::vector<std::string>{});
}

// A component whose field reading fails the way a library call inside a loader can.
class Fragile final : public engine::Component {
    SNIPER_COMPONENT(Fragile)

public:
    // Index picks the failure: 9 asks a vector of two for its tenth item and throws
    // std::out_of_range, -1 throws std::bad_alloc, and 0 or 1 passes. The field has to be read
    // first, since the tests below it depend on its value.
    void reflect(engine::FieldVisitor& v) override {
        int index = 0;
        engine::field(v, "Index", index);
        if (index > 0) (void)std::vector<int>(2).at(static_cast<std::size_t>(index));
        if (index < 0) throw std::bad_alloc();
    }
};

// The loaders must turn foreign exceptions into LoadError with the file's name in front. The type
// is registered before any file that uses it is loaded; otherwise the refusal would be about the
// type and Fragile would never be read.
TEST(ContentLimits, NothingButALoadErrorLeavesTheLoaders) {
    testsupport::TempDir dir;
    dir.write("build.json", R"({"scenes": []})");
    engine::Engine engine;
    engine.registry().add<Fragile>();
    engine.setAssets(dir.path());
    // Catches LoadError alone on purpose of the test: any other exception passes through and fails
    // it. "(accepted)" stands for a load that raised nothing and matches no expected text.
    const auto said = [](const std::function<void()>& load) {
        try {
            load();
        } catch (const engine::LoadError& error) {
            return std::string(error.what());
        }
        return std::string("(accepted)");
    };
    // The first reason is how the standard library's own message begins, so the test compares only
    // the start; the rest of that text holds numbers.
    const struct {
        int index;
        const char* reason;
    } cases[] = {{9, "vector::_M_range_check"}, {-1, "too large to load"}};
    for (const auto& c : cases) {
        const std::string fragile =
            R"({"name": "F", "components": [{"type": "Fragile", "fields": {"Index": )" +
            std::to_string(c.index) + "}}]}";
        // The same object goes into a scene, which takes a list, and into a template, which takes
        // one object, so both loaders meet the same failure. The second round reuses the engine
        // and the file names, and passes only if the first round's failure was not kept.
        dir.write("scenes/fragile.json", R"({"objects": [)" + fragile + "]}");
        dir.write("prefabs/Fragile.json", R"({"object": )" + fragile + "}");
        EXPECT_THAT(said([&] { engine.loader().loadScene("scenes/fragile.json"); }),
                    ::testing::StartsWith(std::string("scenes/fragile.json: -: -: -: ") + c.reason));
        EXPECT_THAT(said([&] { engine.loader().prefab("Fragile"); }),
                    ::testing::StartsWith(std::string("prefabs/Fragile.json: -: -: -: ") + c.reason));
        // A refused scene must leave no half-built objects behind in the engine.
        EXPECT_TRUE(engine.roots().empty());
    }
}

// What loading the scene says, from a process that holds no right to read other users' files.
std::string loadAsNobody(const fs::path& assets, const std::string& file) {
    // The child sends its message back through this pipe, because after the fork the two processes
    // share no memory for a string.
    int channel[2];
    if (pipe(channel) != 0) return "pipe failed";
    // Giving up root cannot be undone within a process, so the load runs in a child and the parent
    // keeps its rights for the rest of the tests.
    const pid_t child = fork();
    if (child == 0) {
        close(channel[0]);
        constexpr uid_t kNobody = 65534;
        // The group must change before the user: once the process is no longer root it may not
        // change its group. A run that is not root skips both. If either call fails the child
        // leaves without writing, and the empty answer fails the comparison.
        if (geteuid() == 0 && (setgid(kNobody) != 0 || setuid(kNobody) != 0)) _exit(1);
        std::string said = "(accepted)";
        try {
            engine::Engine engine;
            engine.setAssets(assets);
            engine.loader().loadScene(file);
        } catch (const engine::LoadError& error) {
            said = error.what();
        } catch (const std::exception& error) {
            said = std::string("escaped: ") + error.what();
        }
        (void)!::write(channel[1], said.data(), said.size());
        // Leaves at once, without destructors or exit handlers. Returning instead would let the
        // child carry on with the parent's tests as a second copy of the program.
        _exit(0);
    }
    // The parent has to close its copy of the write end. While one is open, read never reports the
    // end of the data and the loop below would wait forever.
    close(channel[1]);
    std::string said;
    char buffer[512];
    // Collects pieces of up to 512 bytes until read returns 0, when the child has closed its end,
    // or a negative value on an error.
    for (ssize_t n; (n = read(channel[0], buffer, sizeof buffer)) > 0;) said.append(buffer, n);
    close(channel[0]);
    // Reaps the child so that no finished process is left over. Waiting only after reading means
    // the child cannot be stuck on a full pipe while the parent waits for it.
    waitpid(child, nullptr, 0);
    return said;
}

TEST(ContentLimits, AnUnreadableSceneSaysWhyItCannotBeRead) {
    testsupport::TempDir dir;
    dir.write("build.json", R"({"scenes": []})");
    dir.write("scenes/locked.json", R"({"objects": []})");
    fs::create_directories(dir.path() / "scenes" / "folder.json");
    // The link names itself: its relative target is looked up in the folder that holds it, so
    // following it never arrives anywhere.
    fs::create_symlink("loop.json", dir.path() / "scenes" / "loop.json");
    // Other users may list and enter the directory, so a child that has given up root gets as far
    // as the scene file and is stopped by the file's own permissions, not by the directory's.
    fs::permissions(dir.path(), fs::perms::owner_all | fs::perms::group_read | fs::perms::group_exec |
                                    fs::perms::others_read | fs::perms::others_exec);
    // No permission for anyone, the owner included, so the file is refused to an ordinary user who
    // runs the tests as well as to the child of a root run.
    fs::permissions(dir.path() / "scenes" / "locked.json", fs::perms::none);

    EXPECT_EQ(loadAsNobody(dir.path(), "scenes/locked.json"),
              "scenes/locked.json: -: -: -: cannot be read: Permission denied");
    EXPECT_EQ(loadAsNobody(dir.path(), "scenes/folder.json"),
              "scenes/folder.json: -: -: -: cannot be read: it is a directory");
    EXPECT_EQ(loadAsNobody(dir.path(), "scenes/loop.json"),
              "scenes/loop.json: -: -: -: cannot be read: Too many levels of symbolic links");
}

}  // namespace
