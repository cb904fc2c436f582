/*
 * Reads the JSON fields of one component by letting the component describe itself. read passes
 * this reader to reflect, which calls back a visit method for each declared field; that method
 * takes the key from the innermost scope, checks type and limits, and writes the value. Records
 * and array items push a scope of their own, so one set of visit methods serves nested data. Each
 * object scope remembers the names asked for, and leaving it refuses the keys left over. Names of
 * objects, clips, templates and sprites are looked up through the SceneBuild, which also raises
 * the errors.
 */
#include "platform/core/JsonFieldReader.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <glm/gtc/type_ptr.hpp>
#include <limits>
#include <optional>

#include "platform/core/GameObject.h"
#include "platform/core/SceneBuild.h"
#include "platform/core/SceneLoader.h"

namespace engine {

namespace {

using nlohmann::json;

// Words the value found for error messages. An array shows its length, since a wrong count is
// refused with the same message as a wrong type.
std::string describe(const json& value) {
    switch (value.type()) {
        case json::value_t::null:
            return "null";
        case json::value_t::object:
            return "an object";
        case json::value_t::array:
            return "an array of " + std::to_string(value.size()) + " values";
        case json::value_t::string:
            return "a string";
        case json::value_t::boolean:
            return "a boolean";
        case json::value_t::number_integer:
        case json::value_t::number_unsigned:
        case json::value_t::number_float:
            return "a number";
        default:
            return value.type_name();
    }
}

// Converting a double beyond the float range is undefined, so refuse it first.
bool toFloat(const json& value, float& out) {
    // On failure out keeps its old value. 1e39 is refused, as the largest float is about 3.4e38.
    if (!value.is_number()) return false;
    const double number = value.get<double>();
    if (!std::isfinite(number) || std::abs(number) > std::numeric_limits<float>::max()) return false;
    out = static_cast<float>(number);
    return true;
}

// Needs an integer value, which the callers check first.
bool fitsInt(const json& value) {
    // Unsigned values are compared as such: read as a signed 64-bit number, 18446744073709551615
    // would turn into -1 and pass.
    if (value.is_number_unsigned())
        return value.get<std::uint64_t>() <= static_cast<std::uint64_t>(std::numeric_limits<int>::max());
    const std::int64_t number = value.get<std::int64_t>();
    return number >= std::numeric_limits<int>::min() && number <= std::numeric_limits<int>::max();
}

std::string indexed(const std::string& base, std::size_t index) {
    return base + "[" + std::to_string(index) + "]";
}

}  // namespace

// The component and the JSON fields are held by reference, so both must outlive the reader.
JsonFieldReader::JsonFieldReader(SceneBuild& build, Component& component, std::string objectPath,
                                 const json& fields)
    : build_(build),
      component_(component),
      objectPath_(std::move(objectPath)),
      fields_(fields),
      componentName_(component.typeName()) {}

// Switches to changing a component that already has its values; call it before read. An absent
// reference then stands even if required, and arrays are emptied before they are filled. The name
// given here, such as "Lamp#2", replaces the type name in messages.
void JsonFieldReader::overriding(std::string componentName) {
    componentName_ = std::move(componentName);
    overriding_ = true;
}

void JsonFieldReader::read() {
    // Starts from an empty stack whatever an earlier read left behind. The root scope has an empty
    // path, so top-level fields are reported by their bare names.
    scopes_.clear();
    enter({&fields_, "", false, {}});
    component_.reflect(*this);
    leave();
}

std::string JsonFieldReader::mismatch(const char* expected, const json& found) {
    return std::string("wrong type: expected ") + expected + ", found " + describe(found);
}

bool JsonFieldReader::readNumbers(const json& value, float* out, std::size_t count) {
    if (!value.is_array() || value.size() != count) return false;
    // Numbers before the bad one have already been written: [1, 2, "x"] sets two of them and then
    // returns false. Pass scratch space where a partial result would matter.
    for (std::size_t i = 0; i < count; ++i)
        if (!toFloat(value[i], out[i])) return false;
    return true;
}

// The name to report for a field: "speed" at the top, "motion.speed" inside a record. In an array
// item the item's own path, such as "points[2]", is used and the name ignored.
std::string JsonFieldReader::pathOf(const char* name) const {
    const Scope& scope = scopes_.back();
    if (scope.element) return scope.path;
    return scope.path.empty() ? name : scope.path + "." + name;
}

// Finds the JSON for a field in the innermost scope. Null means the key is absent; a JSON null is
// still returned as a value. The pointer leads into the document, nothing is copied.
const json* JsonFieldReader::take(const char* name) {
    Scope& scope = scopes_.back();
    if (scope.element) return scope.node;
    // Noted before the lookup; a declared name that the file lacks does no harm, since leave only
    // looks at keys that are present.
    scope.seen.insert(name);
    const auto it = scope.node->find(name);
    return it == scope.node->end() ? nullptr : &*it;
}

void JsonFieldReader::enter(Scope scope) {
    // Tested before the push, so the stack holds the root scope and at most kMaxDepth nested ones.
    // This bounds the recursion that visitRecord and visitArray cause.
    if (scopes_.size() > static_cast<std::size_t>(SceneBuild::kMaxDepth))
        fail(scope.path, "fields nested deeper than " + std::to_string(SceneBuild::kMaxDepth) + " levels");
    scopes_.push_back(std::move(scope));
}

// Closes the innermost scope. It must run after the declaration has visited its fields, because a
// key not asked for by then counts as unknown.
void JsonFieldReader::leave() {
    const Scope& scope = scopes_.back();
    // An array item is read whole, not by key; if it is an object, visitRecord opens a scope for
    // it and the keys are checked there.
    if (!scope.element)
        for (const auto& [key, value] : scope.node->items())
            if (!scope.seen.contains(key))
                fail(scope.path.empty() ? key : scope.path + "." + key, "unknown field");
    scopes_.pop_back();
}

// The common path of the plain fields: an absent key leaves the current value, a wrong type fails,
// and only a checked value reaches assign. A JSON null is present and so fails the type check.
template <class Check, class Assign>
void JsonFieldReader::readValue(const char* name, const char* expected, Check check, Assign assign) {
    const json* value = take(name);
    if (!value) return;
    if (!check(*value)) wrongType(pathOf(name), expected, *value);
    assign(*value);
}

void JsonFieldReader::bound(const char* name, double value, const Limits& limits, const char* prefix) {
    if (!limits.admits(value)) fail(pathOf(name), prefix + limits.describe());
}

void JsonFieldReader::visit(const char* name, int& value, const Limits& limits) {
    readValue(
        name, "an integer", [](const json& j) { return j.is_number_integer(); },
        [&](const json& j) {
            // Goes before the conversion, since get<int> would cut a larger number down without an
            // error.
            if (!fitsInt(j)) fail(pathOf(name), "integer out of range");
            bound(name, j.get<double>(), limits);
            value = j.get<int>();
        });
}

void JsonFieldReader::visit(const char* name, float& value, const Limits& limits) {
    float read = 0.0f;
    readValue(
        name, "a number", [](const json& j) { return j.is_number(); },
        [&](const json& j) {
            if (!toFloat(j, read)) fail(pathOf(name), "number out of range");
            // The limits see the rounded float that will be stored, not the double from the file.
            // The field is written last, so a refused number leaves it alone.
            bound(name, read, limits);
            value = read;
        });
}

void JsonFieldReader::visit(const char* name, bool& value) {
    readValue(
        name, "a boolean", [](const json& j) { return j.is_boolean(); },
        [&](const json& j) { value = j.get<bool>(); });
}

void JsonFieldReader::visit(const char* name, std::string& value) {
    readValue(
        name, "a string", [](const json& j) { return j.is_string(); },
        [&](const json& j) { value = j.get<std::string>(); });
}

void JsonFieldReader::readNumbers(const char* name, float* out, std::size_t count, const char* expected,
                                  const Limits& limits) {
    // Scratch space for up to four numbers, so count must not exceed 4. The target is written only
    // after every number has passed its limits, never in part.
    std::array<float, 4> read{};
    readValue(
        name, expected, [&](const json& j) { return readNumbers(j, read.data(), count); },
        [&](const json&) {
            for (std::size_t i = 0; i < count; ++i) bound(name, read[i], limits, "every number ");
            std::copy_n(read.begin(), count, out);
        });
}

void JsonFieldReader::visit(const char* name, glm::vec3& value, const Limits& limits) {
    readNumbers(name, glm::value_ptr(value), 3, "an array of 3 numbers", limits);
}

void JsonFieldReader::visit(const char* name, glm::vec4& value, const Limits& limits) {
    readNumbers(name, glm::value_ptr(value), 4, "an array of 4 numbers", limits);
}

// Reads the text of a reference, or returns nullptr when the caller should leave the field alone.
// An absent key is accepted when overriding, even for a required reference, because the component
// already has one; an explicit null still fails if the reference is required. The pointer leads
// into the document.
const std::string* JsonFieldReader::referenceName(const char* name, Need need, const char* expected) {
    const json* value = take(name);
    if (!value && overriding_) return nullptr;
    if (!value || value->is_null()) {
        if (need == Need::Required) fail(pathOf(name), "missing required reference");
        return nullptr;
    }
    if (!value->is_string()) wrongType(pathOf(name), expected, *value);
    return &value->get_ref<const std::string&>();
}

GameObject& JsonFieldReader::resolve(const std::string& field, const std::string& objectPath) const {
    GameObject* object = build_.find(objectPath);
    // failReaching does not return, so the dereference below has an object.
    if (!object) failReaching(objectPath, field, build_.dangling(objectPath));
    return *object;
}

Component& JsonFieldReader::componentOf(const std::string& field, const std::string& objectPath,
                                        const std::string& typeName) const {
    Component* component = resolve(field, objectPath).getComponent(typeName);
    if (!component)
        failReaching(objectPath, field, "object '" + objectPath + "' has no " + typeName + " component");
    return *component;
}

// Chooses how a failed reference is reported: a path starting with kOutermost goes to failOutside,
// any other is reported as an ordinary field error.
void JsonFieldReader::failReaching(const std::string& objectPath, const std::string& field,
                                   const std::string& reason) const {
    if (objectPath.starts_with(SceneBuild::kOutermost))
        build_.failOutside(component_, objectPath_, componentName_, field, reason);
    fail(field, reason);
}

void JsonFieldReader::visitObject(const char* name, Ref<GameObject>& value, Need need) {
    const std::string* path = referenceName(name, need, "an object path");
    // A path for which awaitsScene holds is not looked up: the field stays as it is and no error
    // is raised.
    if (path && !build_.awaitsScene(*path)) value = &resolve(pathOf(name), *path);
}

void JsonFieldReader::visitComponent(const char* name, const ComponentSlot& slot, Need need) {
    const std::string* path = referenceName(name, need, "an object path");
    if (!path || build_.awaitsScene(*path)) return;
    // The component was found by its type name; assign then tells whether it also is of the class
    // the field holds, and returns false if not.
    if (!slot.assign(&componentOf(pathOf(name), *path, slot.typeName)))
        fail(pathOf(name),
             "component " + std::string(slot.typeName) + " of '" + *path + "' is of another class");
}

void JsonFieldReader::visitClip(const char* name, std::shared_ptr<AudioClip>& value, Need need) {
    const std::string* clipName = referenceName(name, need, "a clip name");
    if (!clipName) return;
    value = build_.clip(*clipName);
    if (!value) fail(pathOf(name), "unknown clip '" + *clipName + "'");
}

void JsonFieldReader::visitPrefab(const char* name, std::shared_ptr<const Prefab>& value, Need need) {
    const std::string* templateName = referenceName(name, need, "a template name");
    if (!templateName) return;
    value = build_.prefab(*templateName);
    // An unknown template must be refused before namesScene is called through the pointer.
    if (!value) fail(pathOf(name), "unknown template '" + *templateName + "'");
    if (value->namesScene())
        fail(pathOf(name), "template '" + *templateName +
                               "' names objects of the scene copying it, so it cannot be made during play");
}

void JsonFieldReader::visitSprite(const char* name, SpriteName& value) {
    readValue(
        name, "a sprite name", [](const json& j) { return j.is_string(); },
        [&](const json& j) {
            const std::string& sprite = j.get_ref<const std::string&>();
            // An empty name is stored without a lookup. For others spriteProblem returns the
            // reason for refusal, empty if there is none.
            if (!sprite.empty())
                if (const std::string reason = build_.spriteProblem(sprite); !reason.empty())
                    fail(pathOf(name), reason);
            value = sprite;
        });
}

namespace {
// The keys a binding may carry its argument under, one at most.
struct ArgumentKey {
    const char* key;
    ArgumentKind kind;
};
// Neither None nor Component has a key here: the first takes no argument and the second shares
// "ref", as keyFits allows.
constexpr std::array<ArgumentKey, 5> kArgumentKeys{{{"int", ArgumentKind::Int},
                                                    {"float", ArgumentKind::Float},
                                                    {"bool", ArgumentKind::Bool},
                                                    {"string", ArgumentKind::String},
                                                    {"ref", ArgumentKind::Object}}};
// readBinding unpacks its parts in this order, so reordering the list would swap the object,
// component and operation names.
constexpr std::array<const char*, 3> kBindingKeys{"object", "component", "operation"};

bool isBindingKey(const std::string& key) {
    return std::find_if(kBindingKeys.begin(), kBindingKeys.end(), [&](const char* k) { return key == k; }) !=
               kBindingKeys.end() ||
           std::find_if(kArgumentKeys.begin(), kArgumentKeys.end(),
                        [&](const ArgumentKey& k) { return key == k.key; }) != kArgumentKeys.end();
}

// A reference key serves both kinds: the operation says whether it names the object or its component.
bool keyFits(ArgumentKind key, ArgumentKind takes) {
    // Numbers are not converted between kinds: "int" does not fit an operation that takes a Float.
    return key == takes || (key == ArgumentKind::Object && takes == ArgumentKind::Component);
}
}  // namespace

// Turns one item of an event's list into a binding. The shape is checked first: an object, no
// unknown keys, and the three names present as strings. Then the component and its operation are
// looked up, and the argument is matched to what the operation takes. The result is empty when the
// object's path awaits the scene, in which case the argument is not examined.
std::optional<OperationBinding> JsonFieldReader::readBinding(const std::string& field,
                                                             const json& item) const {
    if (!item.is_object()) wrongType(field, "an object", item);
    for (const auto& [key, value] : item.items())
        if (!isBindingKey(key)) fail(field + "." + key, "unknown field");
    std::array<std::string, 3> parts;
    for (std::size_t i = 0; i < kBindingKeys.size(); ++i) {
        const auto it = item.find(kBindingKeys[i]);
        if (it == item.end()) fail(field + "." + kBindingKeys[i], "missing required key");
        if (!it->is_string()) wrongType(field + "." + kBindingKeys[i], "a string", *it);
        parts[i] = it->get<std::string>();
    }
    const auto& [objectPath, typeName, operationName] = parts;
    if (build_.awaitsScene(objectPath)) return std::nullopt;
    const std::optional<Operation> operation =
        componentOf(field, objectPath, typeName).findOperation(operationName);
    if (!operation)
        failReaching(
            objectPath, field,
            "component " + typeName + " of '" + objectPath + "' has no operation '" + operationName + "'");
    const std::string called = "operation '" + operationName + "' of " + typeName;
    // This find cannot come back empty, since componentOf has just resolved the same path.
    return OperationBinding{build_.find(objectPath), typeName, operationName,
                            readArgument(field, item, called, *operation)};
}

// Picks the single argument key of a binding and checks it against the operation. {"int": 1,
// "float": 2} fails for having two; no key at all is right only for an operation that takes None,
// and any key given to such an operation is refused by keyFits.
OperationArgument JsonFieldReader::readArgument(const std::string& field, const json& item,
                                                const std::string& called, const Operation& operation) const {
    const ArgumentKey* given = nullptr;
    for (const ArgumentKey& key : kArgumentKeys) {
        if (!item.contains(key.key)) continue;
        if (given)
            fail(field, std::string("a binding takes one argument, found '") + given->key + "' and '" +
                            key.key + "'");
        given = &key;
    }
    const std::string takes = describe(operation.takes, operation.componentType);
    if (!given) {
        if (operation.takes != ArgumentKind::None)
            fail(field, "missing argument: " + called + " takes " + takes);
        return {};
    }
    const std::string at = field + "." + given->key;
    if (!keyFits(given->kind, operation.takes))
        fail(at, "wrong argument: " + called + " takes " + takes + ", found '" + given->key + "'");
    // The const operator[] requires the key to exist, which the contains test above has ensured.
    return argumentValue(at, item[given->key], operation);
}

// Converts the argument by what the operation takes, not by the key, because "ref" may mean an
// object or a component. Type is tested before range, as fitsInt and toFloat expect.
OperationArgument JsonFieldReader::argumentValue(const std::string& at, const json& value,
                                                 const Operation& operation) const {
    // Declared ahead of the switch, since a jump to a later case may not pass over an initialised
    // variable.
    float number = 0.0f;
    switch (operation.takes) {
        case ArgumentKind::None:
            break;
        case ArgumentKind::Int:
            if (!value.is_number_integer()) wrongType(at, "an integer", value);
            if (!fitsInt(value)) fail(at, "integer out of range");
            return value.get<int>();
        case ArgumentKind::Float:
            if (!value.is_number()) wrongType(at, "a number", value);
            if (!toFloat(value, number)) fail(at, "number out of range");
            return number;
        case ArgumentKind::Bool:
            if (!value.is_boolean()) wrongType(at, "a boolean", value);
            return value.get<bool>();
        case ArgumentKind::String:
            if (!value.is_string()) wrongType(at, "a string", value);
            return value.get<std::string>();
        case ArgumentKind::Object:
            if (!value.is_string()) wrongType(at, "an object path", value);
            // The empty Ref still has the type the operation takes, so the argument keeps its kind
            // while the object is unknown.
            if (build_.awaitsScene(value.get_ref<const std::string&>())) return Ref<GameObject>();
            return Ref<GameObject>(&resolve(at, value.get<std::string>()));
        case ArgumentKind::Component:
            if (!value.is_string()) wrongType(at, "an object path", value);
            if (build_.awaitsScene(value.get_ref<const std::string&>())) return Ref<Component>();
            return Ref<Component>(&componentOf(at, value.get<std::string>(), operation.componentType));
    }
    return {};
}

// Replaces all bindings of an event with those in the file; an absent key leaves them alone. The
// new list is built apart and moved in at the end, so a bad item leaves the old bindings whole.
void JsonFieldReader::visitEvent(const char* name, ControlEvent& value) {
    const json* list = take(name);
    if (!list) return;
    const std::string field = pathOf(name);
    if (!list->is_array()) wrongType(field, "an array of bindings", *list);
    checkCount(field, list->size(), {});
    std::vector<OperationBinding> bindings;
    // Bindings that await the scene are dropped, so the result can be shorter than the JSON list.
    // Paths in messages keep the index from the file.
    for (std::size_t i = 0; i < list->size(); ++i)
        if (auto binding = readBinding(indexed(field, i), (*list)[i]))
            bindings.push_back(std::move(*binding));
    value.bindings() = std::move(bindings);
}

void JsonFieldReader::visitRecord(const char* name, const std::function<void(FieldVisitor&)>& body) {
    const json* record = take(name);
    if (!record) return;
    // Taken before enter, because afterwards pathOf would speak of the new scope.
    const std::string field = pathOf(name);
    if (!record->is_object()) wrongType(field, "an object", *record);
    enter({record, field, false, {}});
    body(*this);
    leave();
}

// Fills an array from the file, each item in an element scope of its own, in which the visit
// methods read the item itself rather than a key.
void JsonFieldReader::visitArray(const char* name, ArrayAccess& array, const Limits& count) {
    const json* items = take(name);
    if (!items) return;
    const std::string field = pathOf(name);
    if (!items->is_array()) wrongType(field, "an array", *items);
    // Done before resize, so an oversized list is refused before space is made for it.
    checkCount(field, items->size(), count);
    // Emptying first gives fresh items. If a template has three items and the override two, the
    // two would otherwise keep old values for fields the override does not mention.
    if (overriding_) array.resize(0);
    array.resize(items->size());
    for (std::size_t i = 0; i < items->size(); ++i) {
        enter({&(*items)[i], indexed(field, i), true, {}});
        array.element(i, *this);
        leave();
    }
}

void JsonFieldReader::checkCount(const std::string& field, std::size_t size, const Limits& count) const {
    if (size > SceneBuild::kMaxItems)
        fail(field, "more than " + std::to_string(SceneBuild::kMaxItems) + " items");
    if (!count.admits(static_cast<double>(size))) fail(field, "the number of items " + count.describe());
}

// Lets the component's own declaration reject a field. It uses the current scope for the path, so
// it works only while read is running.
void JsonFieldReader::refuse(const char* name, const std::string& reason) { fail(pathOf(name), reason); }

// Field errors come together here to get the object path and component name; only failures outside
// the build's own paths take the other way, through failOutside.
void JsonFieldReader::fail(const std::string& field, const std::string& reason) const {
    build_.fail(objectPath_, componentName_, field, reason);
}

void JsonFieldReader::wrongType(const std::string& field, const char* expected, const json& found) const {
    fail(field, mismatch(expected, found));
}

}  // namespace engine
