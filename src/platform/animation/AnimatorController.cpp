/*
 * Turns a JSON controller file into a shared, read-only controller, or throws LoadError at the
 * first fault found. Parameters and states are read before the default state and the transitions,
 * because those refer to them by name and are checked against what is already stored. Playback
 * relies on this: the state and clip names it looks up each frame were proved to exist here. The
 * asset check runs the same loading over a whole directory and collects the messages instead of
 * stopping.
 */
#include "platform/animation/AnimatorController.h"

#include <algorithm>
#include <nlohmann/json.hpp>
#include <set>
#include <system_error>

#include "platform/animation/PoseClip.h"
#include "platform/core/ContentFile.h"
#include "platform/core/JsonFieldReader.h"
#include "platform/core/Limits.h"
#include "platform/core/SceneLoader.h"

namespace engine {

namespace {

namespace fs = std::filesystem;
using json = nlohmann::json;

// The animator compares a transition's source with the same literal, so the two spellings must
// stay equal.
constexpr const char* kAnyState = "Any";
// Applies to each list on its own: 1024 entries pass, 1025 are refused.
constexpr std::size_t kMaxEntries = 1024;
const Limits kSpeed = within(0.0, 100.0);
const Limits kFadeSeconds = within(0.0, 60.0);

// Reads one controller document, refusing the first fault with the field that holds it.
class ControllerReader {
public:
    // Fills `out` in place, so it must outlive the reader; after a throw it may be half filled and
    // has to be dropped.
    ControllerReader(std::string file, AnimatorController& out) : file_(std::move(file)), out_(out) {}

    // The order of the calls matters: a state name resolves only after readStates, and a
    // condition's parameter only after readParameters. The order of keys in the file does not.
    void read(const json& document) {
        if (!document.is_object()) fail("-", JsonFieldReader::mismatch("an object", document));
        onlyKeys(document, "", {"parameters", "defaultState", "states", "transitions"});
        if (const json* parameters = optional(document, "parameters")) readParameters(*parameters);
        readStates(required(document, "", "states"));
        readDefault(required(document, "", "defaultState"));
        if (const json* transitions = optional(document, "transitions")) readTransitions(*transitions);
    }

    // Never returns, so code after a failed check may rely on what was checked. A state without a
    // clip reads "controllers/guard.json: -: -: states.walk.clip: missing required key".
    [[noreturn]] void fail(const std::string& field, const std::string& reason) const {
        throw LoadError(file_ + ": -: -: " + field + ": " + reason);
    }

private:
    static std::string join(const std::string& scope, const std::string& key) {
        return scope.empty() ? key : scope + "." + key;
    }

    // Null means the key is absent. A key holding a JSON null still gives a pointer, so it fails
    // its type check instead of taking the default. The pointer leads into the document and lasts
    // as long as it does.
    static const json* optional(const json& object, const char* key) {
        const auto it = object.find(key);
        return it == object.end() ? nullptr : &*it;
    }

    const json& required(const json& object, const std::string& scope, const char* key) const {
        const json* value = optional(object, key);
        if (!value) fail(join(scope, key), "missing required key");
        return *value;
    }

    // Refusing unknown keys catches a misspelt optional one: "lop" for "loop" would otherwise
    // silently leave the default in force.
    void onlyKeys(const json& object, const std::string& scope,
                  std::initializer_list<const char*> keys) const {
        // A named key, not a structured binding: clang 14 cannot capture bindings in a lambda.
        for (const auto& item : object.items()) {
            const std::string& key = item.key();
            if (std::none_of(keys.begin(), keys.end(), [&](const char* k) { return key == k; }))
                fail(join(scope, key), "unknown key");
        }
    }

    void expectObject(const json& value, const std::string& field) const {
        if (!value.is_object()) fail(field, JsonFieldReader::mismatch("an object", value));
    }

    const std::string& text(const json& value, const std::string& field) const {
        if (!value.is_string()) fail(field, JsonFieldReader::mismatch("a string", value));
        return value.get_ref<const std::string&>();
    }

    float number(const json& value, const std::string& field, const Limits& limits) const {
        if (!value.is_number()) fail(field, JsonFieldReader::mismatch("a number", value));
        // Range-checked as a double, before narrowing to float can round the value. Whole numbers
        // such as 2 are accepted too.
        const double n = value.get<double>();
        if (!limits.admits(n)) fail(field, limits.describe());
        return static_cast<float>(n);
    }

    // Every list is walked each frame by every animator using the controller.
    void bounded(const json& list, const std::string& field) const {
        if (list.size() > kMaxEntries) fail(field, "more than " + std::to_string(kMaxEntries) + " entries");
    }

    bool flag(const json& value, const std::string& field) const {
        if (!value.is_boolean()) fail(field, JsonFieldReader::mismatch("a boolean", value));
        return value.get<bool>();
    }

    void readParameters(const json& parameters) {
        expectObject(parameters, "parameters");
        bounded(parameters, "parameters");
        for (const auto& [name, kind] : parameters.items()) {
            const std::string field = "parameters." + name;
            const std::string& type = text(kind, field);
            if (type == "bool")
                out_.parameters[name] = AnimatorController::ParameterKind::Bool;
            else if (type == "trigger")
                out_.parameters[name] = AnimatorController::ParameterKind::Trigger;
            else
                fail(field, "unknown parameter type \"" + type + "\" (bool or trigger)");
        }
    }

    void readStates(const json& states) {
        expectObject(states, "states");
        if (states.empty()) fail("states", "no states");
        bounded(states, "states");
        for (const auto& [name, entry] : states.items()) {
            const std::string field = "states." + name;
            // A state of this name could not be told apart from the wildcard in a transition's
            // "from".
            if (name == kAnyState) fail(field, "\"Any\" is reserved for transitions from every state");
            expectObject(entry, field);
            onlyKeys(entry, field, {"clip", "loop", "speed"});
            AnimatorController::State state;
            state.clip = text(required(entry, field, "clip"), field + ".clip");
            // Must come before PoseClip::loops, which throws out_of_range rather than LoadError
            // for an unknown clip.
            if (!PoseClip::exists(state.clip)) fail(field + ".clip", "unknown clip \"" + state.clip + "\"");
            // The clip's own habit is the default and the file may override it: "death1" plays
            // once unless its state says "loop": true.
            state.loop = PoseClip::loops(state.clip);
            if (const json* loop = optional(entry, "loop")) state.loop = flag(*loop, field + ".loop");
            if (const json* speed = optional(entry, "speed"))
                state.speed = number(*speed, field + ".speed", kSpeed);
            out_.states[name] = state;
        }
    }

    // Returns a reference into the JSON document, so callers copy it into the controller while the
    // document is alive.
    const std::string& stateName(const json& value, const std::string& field) const {
        const std::string& name = text(value, field);
        if (!out_.states.contains(name)) fail(field, "unknown state \"" + name + "\"");
        return name;
    }

    void readDefault(const json& value) { out_.defaultState = stateName(value, "defaultState"); }

    void readTransitions(const json& transitions) {
        if (!transitions.is_array()) fail("transitions", JsonFieldReader::mismatch("an array", transitions));
        bounded(transitions, "transitions");
        // File order is kept because the animator takes the first transition that matches.
        for (std::size_t i = 0; i < transitions.size(); ++i)
            out_.transitions.push_back(
                readTransition(transitions[i], "transitions[" + std::to_string(i) + "]"));
    }

    AnimatorController::Transition readTransition(const json& entry, const std::string& field) const {
        expectObject(entry, field);
        onlyKeys(entry, field, {"from", "to", "conditions", "duration"});
        AnimatorController::Transition transition;
        const json& from = required(entry, field, "from");
        // "Any" has to skip the state lookup, since no state may bear that name. The target below
        // gets no such exception, so "Any" is refused there as an unknown state.
        transition.from =
            text(from, field + ".from") == kAnyState ? kAnyState : stateName(from, field + ".from");
        transition.to = stateName(required(entry, field, "to"), field + ".to");
        // Left out, the duration stays 0.2 s; a given 0 switches without a fade.
        if (const json* duration = optional(entry, "duration"))
            transition.duration = number(*duration, field + ".duration", kFadeSeconds);
        const json& conditions = required(entry, field, "conditions");
        const std::string where = field + ".conditions";
        if (!conditions.is_array()) fail(where, JsonFieldReader::mismatch("an array", conditions));
        // An empty list would count as all conditions holding, and the transition would fire
        // whenever its source matched.
        if (conditions.empty()) fail(where, "a transition needs at least one condition");
        bounded(conditions, where);
        for (std::size_t i = 0; i < conditions.size(); ++i)
            transition.conditions.push_back(
                readCondition(conditions[i], where + "[" + std::to_string(i) + "]"));
        return transition;
    }

    AnimatorController::Condition readCondition(const json& entry, const std::string& field) const {
        expectObject(entry, field);
        onlyKeys(entry, field, {"parameter", "value"});
        AnimatorController::Condition condition;
        condition.parameter = text(required(entry, field, "parameter"), field + ".parameter");
        const auto kind = out_.parameters.find(condition.parameter);
        if (kind == out_.parameters.end())
            fail(field + ".parameter", "unknown parameter \"" + condition.parameter + "\"");
        if (const json* value = optional(entry, "value")) condition.value = flag(*value, field + ".value");
        // The animator tests whether a trigger is set and does not look at the value, so a
        // condition waiting for false would behave as if it said true.
        if (kind->second == AnimatorController::ParameterKind::Trigger && !condition.value)
            fail(field + ".value", "a trigger condition can only wait for the trigger (true)");
        return condition;
    }

    std::string file_;
    AnimatorController& out_;
};

}  // namespace

std::shared_ptr<const AnimatorController> AnimatorController::load(const fs::path& assetRoot,
                                                                   const std::string& name) {
    const std::string file = "controllers/" + name + ".json";
    auto controller = std::make_shared<AnimatorController>();
    controller->name = name;
    // The parsed document is a temporary that lives until read() ends, which covers the references
    // the reader takes into it. A throw discards the unfinished controller.
    ControllerReader(file, *controller).read(ContentFile::read(assetRoot, file));
    return controller;
}

std::vector<std::string> AnimatorController::checkAll(const fs::path& assetRoot) {
    // The set sorts the names, so messages come out in the same order whatever order the directory
    // lists its files in.
    std::set<std::string> names;
    // A listing error ends the loop, so a missing directory gives no messages. `kind` merely keeps
    // is_directory from throwing.
    std::error_code listing;
    std::error_code kind;
    // An unreadable entry is still listed, so loading it reports why.
    for (fs::directory_iterator item(assetRoot / "controllers", listing);
         !listing && item != fs::directory_iterator(); item.increment(listing))
        if (item->path().extension() == ".json" && !item->is_directory(kind))
            names.insert(item->path().stem().string());
    std::vector<std::string> messages;
    for (const std::string& name : names) {
        try {
            load(assetRoot, name);
        } catch (const LoadError& error) {
            messages.emplace_back(error.what());
        }
    }
    return messages;
}

}  // namespace engine
