/*
 * Checks that controller JSON files are read into parameters, states and transitions, and that
 * broken ones are refused with a message naming the file and the field. Small files written into a
 * ScratchAssets directory cover reading and refusal, while the last two tests read the shipped
 * controllers under SNIPER_TEST_ASSETS. load reports a fault by throwing LoadError; checkAll goes
 * through the whole directory and returns the messages as a list.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "RigFixture.h"
#include "platform/animation/AnimatorController.h"
#include "platform/core/SceneLoader.h"

namespace engine {
namespace {

using Kind = AnimatorController::ParameterKind;

// Optional keys are given in some places and left out in others, so one file covers both the read
// values and the defaults: only "Walk" has a speed, and only the second transition has a duration.
const char* const kGood = R"({
  "parameters": {"IsMove": "bool", "Dead": "trigger"},
  "defaultState": "Idle",
  "states": {"Idle": {"clip": "idle"}, "Walk": {"clip": "walk", "speed": 1.5},
             "Death": {"clip": "death3"}},
  "transitions": [
    {"from": "Idle", "to": "Walk", "conditions": [{"parameter": "IsMove"}]},
    {"from": "Walk", "to": "Idle", "conditions": [{"parameter": "IsMove", "value": false}], "duration": 0.5},
    {"from": "Any", "to": "Death", "conditions": [{"parameter": "Dead"}]}
  ]
})";

TEST(AnimatorControllerTest, ReadsParametersStatesAndTransitions) {
    testing::ScratchAssets assets;
    assets.controller("good", kGood);
    const auto c = AnimatorController::load(assets.path(), "good");
    EXPECT_EQ(c->name, "good");
    EXPECT_EQ(c->defaultState, "Idle");
    EXPECT_EQ(c->parameters.at("IsMove"), Kind::Bool);
    EXPECT_EQ(c->parameters.at("Dead"), Kind::Trigger);
    EXPECT_EQ(c->states.at("Walk").speed, 1.5f);
    // Loop follows the clip unless the file says otherwise: deaths play once.
    EXPECT_TRUE(c->states.at("Idle").loop);
    EXPECT_FALSE(c->states.at("Death").loop);
    // Fatal because the checks below index the list. Transitions keep the order of the file.
    ASSERT_EQ(c->transitions.size(), 3u);
    // 0.2 is the default fade, as this transition names no duration.
    EXPECT_EQ(c->transitions[0].duration, 0.2f);
    EXPECT_EQ(c->transitions[1].duration, 0.5f);
    EXPECT_FALSE(c->transitions[1].conditions[0].value);
    EXPECT_EQ(c->transitions[2].from, "Any");
    EXPECT_EQ(c->transitions[2].conditions[0].parameter, "Dead");
}

// One faulty controller and the refusal it must cause.
struct Broken {
    // Names the case in the failure output; the loader never sees it.
    const char* what;
    // The complete file content, which need not even be valid JSON.
    const char* text;
    // The whole error text, compared exactly, so a change of wording in the loader has to be
    // repeated here.
    const char* message;
};

const Broken kBroken[] = {
    {"unknown state in a transition",
     R"({"parameters": {"IsAttack": "bool"}, "defaultState": "Idle", "states": {"Idle": {"clip": "idle"}},
        "transitions": [{"from": "Idle", "to": "Idle", "conditions": [{"parameter": "IsAttack"}]},
                        {"from": "Any", "to": "Idle", "conditions": [{"parameter": "IsAttack"}]},
                        {"from": "Idle", "to": "Atack", "conditions": [{"parameter": "IsAttack"}]}]})",
     R"(controllers/zombie.json: -: -: transitions[2].to: unknown state "Atack")"},
    {"unknown source state",
     R"({"defaultState": "Idle", "states": {"Idle": {"clip": "idle"}}, "parameters": {"A": "bool"},
        "transitions": [{"from": "Idel", "to": "Idle", "conditions": [{"parameter": "A"}]}]})",
     R"(controllers/zombie.json: -: -: transitions[0].from: unknown state "Idel")"},
    {"unknown parameter in a condition",
     R"({"parameters": {"IsMove": "bool"}, "defaultState": "Idle", "states": {"Idle": {"clip": "idle"}},
        "transitions": [{"from": "Any", "to": "Idle", "conditions": [{"parameter": "IsMove"},
                                                                    {"parameter": "IsMoving"}]}]})",
     R"(controllers/zombie.json: -: -: transitions[0].conditions[1].parameter: unknown parameter "IsMoving")"},
    {"wrong type of a condition value",
     R"({"parameters": {"IsMove": "bool"}, "defaultState": "Idle", "states": {"Idle": {"clip": "idle"}},
        "transitions": [{"from": "Any", "to": "Idle", "conditions": [{"parameter": "IsMove", "value": "yes"}]}]})",
     R"(controllers/zombie.json: -: -: transitions[0].conditions[0].value: wrong type: expected a boolean, found a string)"},
    {"wrong type of a speed",
     R"({"defaultState": "Idle", "states": {"Idle": {"clip": "idle", "speed": "fast"}}})",
     R"(controllers/zombie.json: -: -: states.Idle.speed: wrong type: expected a number, found a string)"},
    {"unknown parameter type",
     R"({"parameters": {"Hp": "int"}, "defaultState": "Idle", "states": {"Idle": {"clip": "idle"}}})",
     R"(controllers/zombie.json: -: -: parameters.Hp: unknown parameter type "int" (bool or trigger))"},
    {"a trigger waited for as false",
     R"({"parameters": {"Dead": "trigger"}, "defaultState": "Idle", "states": {"Idle": {"clip": "idle"}},
        "transitions": [{"from": "Any", "to": "Idle", "conditions": [{"parameter": "Dead", "value": false}]}]})",
     R"(controllers/zombie.json: -: -: transitions[0].conditions[0].value: a trigger condition can only wait for the trigger (true))"},
    {"transition without conditions",
     R"({"defaultState": "Idle", "states": {"Idle": {"clip": "idle"}},
        "transitions": [{"from": "Any", "to": "Idle", "conditions": []}]})",
     R"(controllers/zombie.json: -: -: transitions[0].conditions: a transition needs at least one condition)"},
    {"unknown clip",
     R"({"defaultState": "Idle", "states": {"Idle": {"clip": "idle"}, "Walk": {"clip": "wlak"}}})",
     R"(controllers/zombie.json: -: -: states.Walk.clip: unknown clip "wlak")"},
    {"malformed JSON", "{\"defaultState\": \"Idle\",\n  \"states\": {\"Idle\": {\"clip\": \"idle\"}\n}",
     R"(controllers/zombie.json: -: -: -: parse error at line 3, column 2)"},
    {"not an object", R"(["Idle"])",
     R"(controllers/zombie.json: -: -: -: wrong type: expected an object, found an array of 1 values)"},
    {"missing default state", R"({"states": {"Idle": {"clip": "idle"}}})",
     R"(controllers/zombie.json: -: -: defaultState: missing required key)"},
    {"default state not among the states", R"({"defaultState": "Run", "states": {"Idle": {"clip": "idle"}}})",
     R"(controllers/zombie.json: -: -: defaultState: unknown state "Run")"},
    {"no states", R"({"defaultState": "Idle", "states": {}})",
     R"(controllers/zombie.json: -: -: states: no states)"},
    {"unknown key", R"({"defaultState": "Idle", "states": {"Idle": {"clip": "idle", "lop": false}}})",
     R"(controllers/zombie.json: -: -: states.Idle.lop: unknown key)"},
    {"speed beyond any clip's pace",
     R"({"defaultState": "Idle", "states": {"Idle": {"clip": "idle", "speed": 1e300}}})",
     R"(controllers/zombie.json: -: -: states.Idle.speed: must lie between 0 and 100)"},
    {"negative fade",
     R"({"parameters": {"A": "bool"}, "defaultState": "Idle", "states": {"Idle": {"clip": "idle"}},
        "transitions": [{"from": "Any", "to": "Idle", "conditions": [{"parameter": "A"}], "duration": -1}]})",
     R"(controllers/zombie.json: -: -: transitions[0].duration: must lie between 0 and 60)"},
    {"state given twice",
     R"({"defaultState": "Idle", "states": {"Idle": {"clip": "idle"}, "Idle": {"clip": "walk"}}})",
     R"(controllers/zombie.json: -: -: states.Idle: duplicate key 'Idle')"},
    {"reserved state name", R"({"defaultState": "Any", "states": {"Any": {"clip": "idle"}}})",
     R"(controllers/zombie.json: -: -: states.Any: "Any" is reserved for transitions from every state)"},
};

TEST(AnimatorControllerTest, RefusesBrokenFilesNamingTheField) {
    testing::ScratchAssets assets;
    for (const Broken& c : kBroken) {
        // The same name is used for each case, which is why all the expected messages start with
        // controllers/zombie.json.
        assets.controller("zombie", c.text);
        try {
            AnimatorController::load(assets.path(), "zombie");
            // Reached only when load returns normally. The failure is recorded without leaving the
            // loop, so one run lists all the cases that went wrong.
            ADD_FAILURE() << c.what << ": accepted";
        } catch (const LoadError& error) {
            // Only LoadError is caught; an exception of another type would end the test and leave
            // the later cases untried.
            EXPECT_STREQ(error.what(), c.message) << c.what;
        }
    }
}

TEST(AnimatorControllerTest, MissingFileIsALoadError) {
    testing::ScratchAssets assets;
    try {
        // No "ghost" file was written, and the absence must arrive as the same exception type as
        // bad content, with dashes because there is no field to name.
        AnimatorController::load(assets.path(), "ghost");
        ADD_FAILURE() << "accepted";
    } catch (const LoadError& error) {
        EXPECT_STREQ(error.what(), "controllers/ghost.json: -: -: -: file not found");
    }
}

TEST(AnimatorControllerTest, CheckAllReportsEachBrokenFileOnce) {
    testing::ScratchAssets assets;
    // A valid file among the broken ones shows that checkAll adds nothing for a controller that
    // loads.
    assets.controller("good", kGood);
    assets.controller("bad1", R"({"states": {"Idle": {"clip": "idle"}}})");
    assets.controller("bad2", R"({"defaultState": "Idle", "states": {"Idle": {"clip": "wlak"}}})");
    // Lies in the same directory but is not a .json file; the expected list has no entry for it,
    // so it must be passed over.
    assets.write("controllers/notes.txt", "not a controller");
    // The vectors are compared in order, so bad1 has to be reported before bad2.
    EXPECT_EQ(
        AnimatorController::checkAll(assets.path()),
        (std::vector<std::string>{"controllers/bad1.json: -: -: defaultState: missing required key",
                                  R"(controllers/bad2.json: -: -: states.Idle.clip: unknown clip "wlak")"}));
}

TEST(AnimatorControllerTest, ShippedControllersPassTheCheck) {
    // An empty list means that all passed. Comparing whole vectors makes a failure print the
    // messages themselves.
    EXPECT_EQ(AnimatorController::checkAll(SNIPER_TEST_ASSETS), std::vector<std::string>{});
}

// The names the game's components set on each character's animator.
TEST(AnimatorControllerTest, ShippedControllersOfferTheNamesTheGameUses) {
    // Names are grouped by kind because a bool and a trigger are set differently. An empty list
    // means nothing of that kind is checked for the character. Parameters and states are separate
    // maps, so "Run" can be both a bool and a state of "gangster".
    const struct {
        const char* controller;
        std::vector<std::string> bools;
        std::vector<std::string> triggers;
        std::vector<std::string> states;
    } kUses[] = {
        {"zombie", {"IsMove", "IsAttack"}, {}, {"Zombie_Idle", "Walk", "Attack"}},
        {"civilian", {"IsMove", "IsStand", "IsWalk", "IsJump", "Idle", "Run"}, {"Dead"}, {"Idle"}},
        {"victim", {"IsMove"}, {"IsDie"}, {}},
        {"target",
         {"IsMove"},
         {"Death1", "Death2", "Death3", "Death4", "Death5", "Death6", "Death7"},
         {"Idle", "Walk"}},
        {"gangster", {"IsMove", "Run"}, {"Shoot", "TakeAim", "Death1", "Death7"}, {"Idle", "Walk", "Run"}},
    };
    for (const auto& use : kUses) {
        // A controller that fails to load throws here and ends the test, so the characters after
        // it are not checked in that run.
        const auto c = AnimatorController::load(SNIPER_TEST_ASSETS, use.controller);
        // at throws for a missing name and so ends the test, while a parameter of the wrong kind
        // is only recorded and the loop goes on.
        for (const std::string& name : use.bools) EXPECT_EQ(c->parameters.at(name), Kind::Bool) << name;
        for (const std::string& name : use.triggers) EXPECT_EQ(c->parameters.at(name), Kind::Trigger) << name;
        // contains only records a missing state, so all the missing ones are listed in one run.
        for (const std::string& name : use.states) EXPECT_TRUE(c->states.contains(name)) << name;
    }
}

}  // namespace
}  // namespace engine
