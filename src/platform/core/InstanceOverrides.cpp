/*
 * Changes one built copy of a template as its instance's JSON asks. apply runs additions, then
 * field changes, then the switches, and these find their place through target, which turns a path
 * inside the copy into an object or fails. Added trees and components go to the SceneBuild at
 * once, whereas field changes are queued on its pending_ list. SceneBuild::fail does not return,
 * so code after a check can rely on what was checked.
 */
#include "platform/core/InstanceOverrides.h"

#include <algorithm>
#include <array>
#include <optional>
#include <string_view>
#include <vector>

#include "platform/core/GameObject.h"
#include "platform/core/JsonFieldReader.h"
#include "platform/core/SceneBuild.h"

namespace engine {

namespace {

using nlohmann::json;

// addUnder refuses a key outside this list, so a new kind of addition must be entered here as well
// as read there.
constexpr std::array<std::string_view, 2> kAddKeys{"objects", "components"};

std::string indexed(const std::string& base, std::size_t index) {
    return base + "[" + std::to_string(index) + "]";
}

// "." or names joined by slashes, none of them empty.
bool wellFormed(std::string_view inner) {
    if (inner == SceneBuild::kOwnRoot) return true;
    while (true) {
        const std::size_t slash = inner.find('/');
        // "a//b" loses "a/" and leaves "/b", whose slash at 0 is refused; "a/" leaves an empty
        // rest, refused too.
        if (slash == 0 || inner.empty()) return false;
        if (slash == std::string_view::npos) return true;
        inner.remove_prefix(slash + 1);
    }
}

// The N of "Type#N": plain decimal digits only.
std::optional<std::size_t> ordinal(std::string_view digits) {
    // Six digits at most keep the number at 999999 or below, so the loop cannot overflow.
    if (digits.empty() || digits.size() > 6) return std::nullopt;
    std::size_t number = 0;
    for (const char digit : digits) {
        if (digit < '0' || digit > '9') return std::nullopt;
        number = number * 10 + static_cast<std::size_t>(digit - '0');
    }
    return number;
}

// Levels below the copy's root: "." gives 0, "a/b" gives 2. Counting slashes is enough because
// target has already refused empty names.
int segments(std::string_view inner) {
    if (inner == SceneBuild::kOwnRoot) return 0;
    return 1 + static_cast<int>(std::count(inner.begin(), inner.end(), '/'));
}

}  // namespace

InstanceOverrides::InstanceOverrides(SceneBuild& build, GameObject& root, std::string path, int depth)
    : build_(build), root_(root), path_(std::move(path)), depth_(depth) {}

void InstanceOverrides::apply(const json& instance) {
    // Additions go first, so paths under the other keys are looked up afterwards and can name an
    // added object.
    if (const auto it = instance.find("add"); it != instance.end()) add(*it);
    if (const auto it = instance.find("set"); it != instance.end()) set(*it);
    // "off" is handled before "on", so a path listed in both ends up on.
    for (const bool active : {false, true}) {
        const char* key = active ? "on" : "off";
        if (const auto it = instance.find(key); it != instance.end()) switchTo(active, key, *it);
    }
}

void InstanceOverrides::add(const json& additions) {
    if (!additions.is_object())
        build_.fail(path_, "-", "add", JsonFieldReader::mismatch("an object", additions));
    for (const auto& entry : additions.items()) addUnder(entry.key(), entry.value());
}

void InstanceOverrides::addUnder(const std::string& inner, const json& content) {
    GameObject& object = target(inner, "add");
    const std::string at = site(object, inner);
    if (!content.is_object()) build_.fail(at, "-", "add", JsonFieldReader::mismatch("an object", content));
    // Unknown keys are refused before the first object or component of this entry is made.
    for (const auto& [key, value] : content.items())
        if (std::find(kAddKeys.begin(), kAddKeys.end(), key) == kAddKeys.end())
            build_.fail(at, "-", "add." + key, "unknown key");
    const auto list = [&](const char* key) -> const json& {
        // Static because the lambda returns a reference, which must stay valid after it ends; a
        // missing key then reads as an empty list.
        static const json none = json::array();
        const auto it = content.find(key);
        if (it == content.end()) return none;
        if (!it->is_array())
            build_.fail(at, "-", std::string("add.") + key, JsonFieldReader::mismatch("an array", *it));
        return *it;
    };
    const json& objects = list("objects");
    // A new object sits one level below its parent: with depth_ 2 and inner "a/b" it gets 2 + 2 +
    // 1 = 5, with "." it gets 3.
    for (std::size_t i = 0; i < objects.size(); ++i)
        build_.createTree(objects[i], &object, at, indexed("add.objects", i), depth_ + segments(inner) + 1);
    const json& components = list("components");
    for (std::size_t i = 0; i < components.size(); ++i) build_.createComponent(object, components[i], at, i);
}

void InstanceOverrides::set(const json& changes) {
    if (!changes.is_object()) build_.fail(path_, "-", "set", JsonFieldReader::mismatch("an object", changes));
    for (const auto& [inner, components] : changes.items()) {
        GameObject& object = target(inner, "set");
        const std::string at = site(object, inner);
        if (!components.is_object())
            build_.fail(at, "-", "set", JsonFieldReader::mismatch("an object of components", components));
        for (const auto& [name, fields] : components.items()) {
            Component& changed = component(object, at, name);
            if (!fields.is_object())
                build_.fail(at, name, "-", JsonFieldReader::mismatch("an object of fields", fields));
            // The entry takes the addresses of the component and of the JSON fields, so the
            // instance's document must outlive the pending_ list. The values themselves are not
            // checked here.
            build_.pending_.push_back({&changed, &fields, at, name});
        }
    }
}

void InstanceOverrides::switchTo(bool active, const char* key, const json& paths) {
    if (!paths.is_array())
        build_.fail(path_, "-", key, JsonFieldReader::mismatch("an array of paths", paths));
    for (std::size_t i = 0; i < paths.size(); ++i) {
        if (!paths[i].is_string())
            build_.fail(path_, "-", indexed(key, i), JsonFieldReader::mismatch("a path", paths[i]));
        target(paths[i].get<std::string>(), key).setActive(active);
    }
}

GameObject& InstanceOverrides::target(const std::string& inner, const char* key) const {
    if (!wellFormed(inner))
        build_.fail(site(root_, inner), "-", key,
                    "a path in the copy names objects below its root, or '.' the root");
    // The root is handled apart because findChild is given only paths below it.
    GameObject* object = inner == SceneBuild::kOwnRoot ? &root_ : root_.findChild(inner);
    if (!object) build_.fail(site(root_, inner), "-", key, "no such object in the copy");
    return *object;
}

Component& InstanceOverrides::component(GameObject& object, const std::string& site,
                                        const std::string& name) const {
    const std::size_t hash = name.find('#');
    const std::string type = name.substr(0, hash);
    // "Lamp" means index 0 and "Lamp#2" index 2; "Lamp#" and "Lamp#x" give no index and are
    // refused.
    const auto index =
        hash == std::string::npos ? std::optional<std::size_t>(0) : ordinal(name.substr(hash + 1));
    if (type.empty() || !index)
        build_.fail(site, name, "-", "a component is named by its type, or TYPE#N for the N-th of it from 0");
    std::size_t count = 0;
    // The count rises only for live components of the right type, so the order of these conditions
    // matters. For "Lamp#1" the first Lamp compares 0 with 1 and moves on, the second compares 1
    // with 1 and is returned.
    for (const auto& each : object.components())
        if (!each->destroyed() && each->typeName() == type && count++ == *index) return *each;
    // If the loop runs out, count holds how many there are, which separates "none" from "too few".
    if (count == 0) build_.fail(site, name, "-", "the object has no " + type + " component");
    build_.fail(site, name, "-", "the object has only " + std::to_string(count) + " " + type);
}

std::string InstanceOverrides::site(const GameObject& object, const std::string& inner) const {
    std::vector<const GameObject*> line;
    // The climb stops at the copy's root, included, so templates of objects above it stay out of
    // the chain.
    for (const GameObject* at = &object; at; at = at == &root_ ? nullptr : at->parent()) line.push_back(at);
    std::string chain;
    // Walked backwards to name the outermost object's templates first.
    for (auto at = line.rbegin(); at != line.rend(); ++at)
        if (const auto found = build_.shared_->templatesOf.find(*at);
            found != build_.shared_->templatesOf.end())
            for (const std::string& name : found->second) (chain += chain.empty() ? "" : " > ") += name;
    return path_ + " (" + chain + "): " + inner;
}

}  // namespace engine
