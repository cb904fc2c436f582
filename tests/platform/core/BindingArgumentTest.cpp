/*
 * Checks how a scene file's event bindings carry one argument to a component's operation. Each
 * test writes a small scene whose Caller holds the bindings under test, loads it, and either
 * presses the event and reads what Board recorded, or compares the loader's refusal word for word.
 * The component types must be registered before a scene naming them is loaded. Calls made straight
 * from code and by message are held to the same operations.
 */
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <sstream>
#include <string>

#include "platform/core/ControlEvent.h"
#include "platform/core/Engine.h"
#include "platform/core/SceneLoader.h"
#include "support/TempDir.h"

namespace engine {
namespace {

using nlohmann::json;

// Has no behaviour: it exists so that an operation can ask for a reference to one particular
// component type.
class Lamp final : public Component {
    SNIPER_COMPONENT(Lamp)
};

// Hears every operation kind a binding can call, each declared in one line.
class Board final : public Component {
    SNIPER_COMPONENT(Board)

public:
    // Every operation appends a word and a trailing space, so one string comparison proves which
    // calls ran, in what order, how often and with what values.
    std::ostringstream heard;

    // The strings are the names a binding's "operation" key is matched against; the parameter type
    // of each method decides which argument it takes.
    void reflect(FieldVisitor& v) override {
        v.operation("Plain", &Board::Plain);
        v.operation("Level", &Board::Level);
        v.operation("Volume", &Board::Volume);
        v.operation("Mute", &Board::Mute);
        v.operation("Say", &Board::Say);
        v.operation("Follow", &Board::Follow);
        v.operation("Watch", &Board::Watch);
    }
    void Plain() { heard << "plain "; }
    void Level(int level) { heard << "level " << level << " "; }
    void Volume(float volume) { heard << "volume " << volume << " "; }
    // A stream writes a bool as a digit by default, so true is heard as "mute 1".
    void Mute(bool mute) { heard << "mute " << mute << " "; }
    // An operation may answer; bindings ignore it.
    bool Say(const std::string& words) {
        heard << "say " << words << " ";
        return true;
    }
    // Uses the object without testing for null, as Watch does with its lamp, so it relies on a
    // binding with a dead reference never getting this far.
    void Follow(GameObject* object) { heard << "follow " << object->name() << " "; }
    void Watch(Lamp* lamp) { heard << "watch " << lamp->gameObject().name() << " "; }
};

class Caller final : public Component {
    SNIPER_COMPONENT(Caller)

public:
    ControlEvent onPress;
    // The name given here is the key under "fields" in the scene, and it also appears in the
    // messages of refused bindings.
    void reflect(FieldVisitor& v) override { field(v, "OnPress", onPress); }
};

// Without an argument key this is a complete binding for Plain and an incomplete one for the other
// operations.
json binding(const char* operation) {
    return {{"object", "Board"}, {"component", "Board"}, {"operation", operation}};
}
// The key states the argument's kind: "int", "float", "bool", "string" or "ref". It is not checked
// here, so a test can also pass a wrong one.
json binding(const char* operation, const char* key, json value) {
    json made = binding(operation);
    made[key] = std::move(value);
    return made;
}

class BindingArgumentTest : public ::testing::Test {
protected:
    void SetUp() override {
        engine.registry().add<Board>();
        engine.registry().add<Lamp>();
        engine.registry().add<Caller>();
        // The asset folder gets its build file, with an empty scene list, before the engine is
        // pointed at it.
        dir.write("build.json", R"({"scenes": []})");
        engine.setAssets(dir.path());
    }

    // Loads a scene whose Caller fires `bindings`; the message of a refusal, or "" when it loaded.
    std::string load(const json& bindings) {
        // nlohmann reads a braced list of pairs that start with a string as an object, and other
        // lists as arrays, so the number of braces matters. The object "Plain" has no components,
        // which makes it a valid target for Follow and a wrong one for Watch.
        const json scene = {
            {"objects",
             {{{"name", "Board"}, {"components", {{{"type", "Board"}}}}},
              {{"name", "Lamp"}, {"components", {{{"type", "Lamp"}}}}},
              {{"name", "Plain"}},
              {{"name", "Caller"},
               {"components", {{{"type", "Caller"}, {"fields", {{"OnPress", bindings}}}}}}}}}};
        // Every call overwrites the same file, so a test can load many variants in turn.
        dir.write("scenes/test.json", scene.dump());
        // Only a LoadError becomes text; another exception escapes and fails the test.
        try {
            engine.loader().loadScene("scenes/test.json");
        } catch (const LoadError& error) {
            return error.what();
        }
        return "";
    }
    // Looks at root objects only, and throws when the name is absent so that callers never work on
    // a missing object.
    GameObject& object(const char* name) {
        for (GameObject* root : engine.roots())
            if (root->name() == name) return *root;
        throw std::logic_error(name);
    }
    std::string heard() { return object("Board").getComponent<Board>()->heard.str(); }
    void press() { object("Caller").getComponent<Caller>()->onPress.invoke(); }

    testsupport::TempDir dir;
    Engine engine;
};

TEST_F(BindingArgumentTest, EachArgumentKindReachesItsOperation) {
    // Volume appears twice because a whole JSON number must also be accepted for a float: 3 is
    // heard as "volume 3".
    ASSERT_EQ(
        load({binding("Plain"), binding("Level", "int", 2), binding("Volume", "float", 0.5),
              binding("Volume", "float", 3), binding("Mute", "bool", true), binding("Say", "string", "hi"),
              binding("Follow", "ref", "Plain"), binding("Watch", "ref", "Lamp")}),
        "");
    press();
    EXPECT_EQ(heard(), "plain level 2 volume 0.5 volume 3 mute 1 say hi follow Plain watch Lamp ");
}

TEST_F(BindingArgumentTest, ABindingWhoseReferenceDiedCallsNothing) {
    ASSERT_EQ(load({binding("Follow", "ref", "Plain"), binding("Watch", "ref", "Lamp"), binding("Plain")}),
              "");
    engine.destroy(object("Plain"));
    // Only the component is destroyed here, while its object lives on; the line above destroys a
    // whole object. The last binding shows that those after a dead one still run.
    engine.destroy(*object("Lamp").getComponent<Lamp>());
    press();
    EXPECT_EQ(heard(), "plain ");
}

TEST_F(BindingArgumentTest, CodeAndSendMessageCallWithTheArgumentTheOperationTakes) {
    // An empty list leaves the Caller without bindings, so whatever Board hears comes from the
    // direct calls below.
    ASSERT_EQ(load(json::array()), "");
    Board& board = *object("Board").getComponent<Board>();
    EXPECT_TRUE(board.callOperation("Level", 4));
    EXPECT_FALSE(board.callOperation("Level")) << "an argument is needed";
    // A float is not converted, even when its value is whole.
    EXPECT_FALSE(board.callOperation("Level", 4.0f)) << "of its own kind";
    EXPECT_FALSE(board.callOperation("Plain", 1));
    EXPECT_TRUE(object("Board").sendMessage("Plain"));
    EXPECT_FALSE(object("Board").sendMessage("Say")) << "send-message hands no argument";
    // Only the two accepted calls left a trace, so a refused one never ran its operation.
    EXPECT_EQ(heard(), "level 4 plain ");
}

TEST_F(BindingArgumentTest, CheckRefusesAMissingOrMistypedArgumentNamingWhereItIs) {
    // The place reads as file, object, component, then field and index. A fault in the argument's
    // value adds its key, as in "OnPress[0].int"; a missing argument has no key to add.
    const std::string at = "scenes/test.json: Caller: Caller: OnPress[0]";
    struct Case {
        const char* what;
        json binding;
        std::string message;
    };
    // For the range case, 3000000000 is a whole number but above 2147483647, the largest 32-bit
    // int. The case with two arguments is parsed from text because binding() adds a single key.
    const Case cases[] = {
        {"missing", binding("Level"), at + ": missing argument: operation 'Level' of Board takes an int"},
        {"missing reference", binding("Watch"),
         at + ": missing argument: operation 'Watch' of Board takes a reference to a Lamp"},
        {"given to an operation that takes none", binding("Plain", "int", 1),
         at + ".int: wrong argument: operation 'Plain' of Board takes no argument, found 'int'"},
        {"of another kind", binding("Level", "float", 2.5),
         at + ".float: wrong argument: operation 'Level' of Board takes an int, found 'float'"},
        {"a number for a reference", binding("Follow", "int", 1),
         at +
             ".int: wrong argument: operation 'Follow' of Board takes a reference to an object, found 'int'"},
        {"an int with a fraction", binding("Level", "int", 2.5),
         at + ".int: wrong type: expected an integer, found a number"},
        {"an int beyond range", binding("Level", "int", 3000000000u), at + ".int: integer out of range"},
        {"a bool given a string", binding("Mute", "bool", "yes"),
         at + ".bool: wrong type: expected a boolean, found a string"},
        {"a string given a number", binding("Say", "string", 7),
         at + ".string: wrong type: expected a string, found a number"},
        {"a reference given a number", binding("Follow", "ref", 7),
         at + ".ref: wrong type: expected an object path, found a number"},
        {"an unknown reference", binding("Follow", "ref", "Nowhere"),
         at + ".ref: dangling reference: no object 'Nowhere'"},
        {"a reference lacking the component", binding("Watch", "ref", "Plain"),
         at + ".ref: object 'Plain' has no Lamp component"},
        {"two arguments",
         json::parse(
             R"({"object": "Board", "component": "Board", "operation": "Level", "int": 1, "float": 1.5})"),
         at + ": a binding takes one argument, found 'int' and 'float'"},
        {"an unknown key", binding("Level", "value", 1), at + ".value: unknown field"},
    };
    for (const Case& c : cases) {
        // The explicit array keeps the binding at index 0, as the expected messages say. All cases
        // share one engine, so the check for no roots also ensures that the next case starts
        // empty.
        EXPECT_EQ(load(json::array({c.binding})), c.message) << c.what;
        EXPECT_TRUE(engine.roots().empty()) << c.what << ": nothing of a refused file is left";
    }
}

}  // namespace
}  // namespace engine
