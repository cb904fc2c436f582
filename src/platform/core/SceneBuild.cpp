/*
 * Turns the JSON of a scene or template file into objects and components in two phases. Creation
 * walks the tree and queues each component's fields; reading then works through that queue, so a
 * field can refer to an object written later in the file. A template copy gets a nested build,
 * whose root and queue pass to the build around it, while one Shared record owned by the outermost
 * build holds the object count, the copies' origins and the nested builds. Wrong input throws
 * LoadError, and the destructor then destroys the roots that were not released.
 */
#include "platform/core/SceneBuild.h"

#include <algorithm>
#include <array>
#include <filesystem>
#include <glm/gtc/type_ptr.hpp>
#include <string_view>
#include <system_error>

#include "platform/core/Engine.h"
#include "platform/core/InstanceOverrides.h"
#include "platform/core/JsonFieldReader.h"
#include "platform/core/SceneLoader.h"

namespace engine {

namespace {

using nlohmann::json;

constexpr std::array<std::string_view, 8> kObjectKeys{"name",     "tag",   "active",     "position",
                                                      "rotation", "scale", "components", "children"};
constexpr std::array<std::string_view, 11> kInstanceKeys{
    "name", "prefab", "tag", "active", "position", "rotation", "scale", "set", "add", "off", "on"};
constexpr std::array<std::string_view, 3> kComponentKeys{"type", "enabled", "fields"};

template <std::size_t N>
bool listed(const std::array<std::string_view, N>& keys, const std::string& key) {
    return std::find(keys.begin(), keys.end(), key) != keys.end();
}

// Static, so that the address queued in pending_ stays valid after createComponent returns.
const json& noFields() {
    static const json empty = json::object();
    return empty;
}

const json& noItems() {
    static const json empty = json::array();
    return empty;
}

std::string indexed(const std::string& base, std::size_t index) {
    return base + "[" + std::to_string(index) + "]";
}

}  // namespace

// Each build starts as its own outermost; createInstance then points a nested build's shared_ at
// the record of the build around it.
SceneBuild::SceneBuild(Engine& engine, const ComponentRegistry& registry, SceneLoader& loader,
                       std::string file)
    : engine_(engine), registry_(registry), loader_(loader), file_(std::move(file)), ownShared_{file_, 0,
                                                                                                {},    this,
                                                                                                false, {}} {}

// Roots before released_ have been released or handed over and now belong elsewhere, so they are
// left alone.
SceneBuild::~SceneBuild() {
    for (std::size_t i = released_; i < roots_.size(); ++i) engine_.destroy(*roots_[i]);
}

std::string SceneBuild::message(std::string_view file, std::string_view object, std::string_view component,
                                std::string_view field, std::string_view reason) {
    std::string text(file);
    for (std::string_view part : {object, component, field, reason}) (text += ": ") += part;
    return text;
}

void SceneBuild::fail(std::string_view object, std::string_view component, std::string_view field,
                      std::string_view reason) const {
    throw LoadError(message(file_, object, component, field, reason));
}

const json& SceneBuild::topLevel(const std::string& file, const json& document, const char* key) {
    const auto refuse = [&file](std::string_view field, const std::string& reason) {
        throw LoadError(message(file, "-", "-", field, reason));
    };
    if (!document.is_object()) refuse("-", JsonFieldReader::mismatch("an object", document));
    for (const auto& [name, value] : document.items())
        if (name != key) refuse(name, "unknown key");
    const auto it = document.find(key);
    if (it == document.end()) refuse(key, "missing required key");
    return *it;
}

void SceneBuild::buildScene(const json& document) {
    beginScene(document);
    buildSome(Clock::time_point::max());
    readFields();
}

void SceneBuild::beginScene(const json& document) {
    const json& objects = topLevel(file_, document, "objects");
    if (!objects.is_array()) fail("-", "-", "objects", JsonFieldReader::mismatch("an array", objects));
    objects_ = &objects;
    nextObject_ = 0;
}

// The time is checked after a whole top-level object with its subtree, so a call whose deadline
// has already passed still builds one.
bool SceneBuild::buildSome(Clock::time_point until) {
    while (objects_ && nextObject_ < objects_->size()) {
        const std::size_t i = nextObject_++;
        createTree((*objects_)[i], nullptr, "", indexed("objects", i), 1);
        if (Clock::now() >= until) break;
    }
    return !objects_ || nextObject_ == objects_->size();
}

// Reads the queue in order, at least one component per call while any are left. It belongs after
// building is done: a reference to an object not created yet would find nothing.
bool SceneBuild::readSome(Clock::time_point until) {
    while (nextField_ < pending_.size()) {
        const Pending& pending = pending_[nextField_++];
        // References and error messages follow the file that wrote the fields, so entries taken
        // over from a template copy are read through that copy's build.
        SceneBuild& writer = pending.writer ? *pending.writer : *this;
        JsonFieldReader reader(writer, *pending.component, pending.objectPath, *pending.fields);
        if (!pending.overrideName.empty()) reader.overriding(pending.overrideName);
        reader.read();
        if (until != Clock::time_point::max() && Clock::now() >= until) break;
    }
    if (nextField_ < pending_.size()) return false;
    pending_.clear();
    nextField_ = 0;
    return true;
}

float SceneBuild::builtFraction() const {
    if (!objects_ || objects_->empty()) return 1.0f;
    return static_cast<float>(nextObject_) / static_cast<float>(objects_->size());
}

// An empty queue counts as done, both before anything was queued and after readSome has cleared
// it, so the value means something only once building is complete.
float SceneBuild::readFraction() const {
    if (pending_.empty()) return 1.0f;
    return static_cast<float>(nextField_) / static_cast<float>(pending_.size());
}

GameObject& SceneBuild::buildTemplate(const json& object, GameObject* parent) {
    GameObject& root = createCopy(object, parent);
    readFields();
    return root;
}

bool SceneBuild::checkTemplate(const json& object) {
    alone_ = true;
    buildTemplate(object, nullptr);
    return shared_->metScene;
}

// ownRoot_ must be set before any field is read, since "." and "./" references resolve through it.
// The name is taken before createInstance renames the root.
GameObject& SceneBuild::createCopy(const json& object, GameObject* parent) {
    GameObject& root = createTree(object, parent, "", "object", 1);
    ownRoot_ = &root;
    ownName_ = root.name();
    return root;
}

// released_ moves on before the engine is called, so a root whose release throws is not destroyed
// by the destructor, while the roots after it are.
void SceneBuild::release() {
    while (released_ < roots_.size()) engine_.release(*roots_[released_++]);
}

GameObject& SceneBuild::createTree(const json& node, GameObject* parent, const std::string& parentPath,
                                   const std::string& slot, int depth) {
    // Until the node's own name is known, errors give the parent's path and the slot: a nameless
    // third child of Base is reported as "FILE: Base: -: children[2].name: missing required key".
    const std::string at = parentPath.empty() ? "-" : parentPath;
    if (depth > kMaxDepth)
        fail(at, "-", slot, "objects nested deeper than " + std::to_string(kMaxDepth) + " levels");
    if (!node.is_object()) fail(at, "-", slot, JsonFieldReader::mismatch("an object", node));
    const auto name = node.find("name");
    if (name == node.end()) fail(at, "-", slot + ".name", "missing required key");
    if (!name->is_string()) fail(at, "-", slot + ".name", JsonFieldReader::mismatch("a string", *name));
    const std::string& own = name->get_ref<const std::string&>();
    // A slash would make the object unreachable by path.
    if (own.empty() || own.find('/') != std::string::npos)
        fail(at, "-", slot + ".name", "an object name must be non-empty and free of '/'");
    const std::string path = parentPath.empty() ? own : parentPath + "/" + own;
    // An instance leaves before the key check and the count: its permitted keys differ, and its
    // root is counted by the nested build that creates it.
    if (node.contains("prefab")) return createInstance(node, parent, own, path, depth);
    for (const auto& [key, value] : node.items())
        if (!listed(kObjectKeys, key)) fail(path, "-", key, "unknown key");

    count();
    // Only the file's top object is held and listed in roots_; deeper ones hang below it, so
    // release and the destructor deal with roots alone.
    GameObject& object = depth == 1 ? engine_.createHeld(own, parent) : engine_.createObject(own, parent);
    if (depth == 1) roots_.push_back(&object);
    readPlacement(object, node, path);
    const auto list = [&](const char* key) -> const json& {
        const auto it = node.find(key);
        if (it == node.end()) return noItems();
        if (!it->is_array()) fail(path, "-", key, JsonFieldReader::mismatch("an array", *it));
        return *it;
    };
    const json& components = list("components");
    for (std::size_t i = 0; i < components.size(); ++i) createComponent(object, components[i], path, i);
    const json& children = list("children");
    for (std::size_t i = 0; i < children.size(); ++i)
        createTree(children[i], &object, path, indexed("children", i), depth + 1);
    return object;
}

// A copy of a template placed in this file; the instance's name, placement and overrides win over the
// template's.
GameObject& SceneBuild::createInstance(const json& node, GameObject* parent, const std::string& name,
                                       const std::string& path, int depth) {
    for (const auto& [key, value] : node.items())
        if (!listed(kInstanceKeys, key)) fail(path, "-", key, "unknown key");
    const json& which = node["prefab"];
    if (!which.is_string()) fail(path, "-", "prefab", JsonFieldReader::mismatch("a string", which));
    const std::string& copied = which.get_ref<const std::string&>();
    // The depth limit cannot stop templates that copy each other, because each nested build starts
    // again at depth 1.
    if (const std::string loop = loader_.copyLoop(copied); !loop.empty())
        fail(path, "-", "prefab", "templates copy each other in a loop: " + loop);
    const auto prefab = this->prefab(copied);
    if (!prefab) fail(path, "-", "prefab", "unknown template '" + copied + "'");
    auto nested = std::make_unique<SceneBuild>(engine_, registry_, loader_, prefab->file());
    // Sharing the record before anything is created makes the copy count toward the outermost
    // file's limit and lets its "/" references reach that file.
    nested->shared_ = shared_;
    // The queued fields are pointers into the template's JSON, so the prefab is kept for as long
    // as the nested build.
    nested->copied_ = prefab;
    GameObject& root = nested->createCopy(prefab->root(), parent);
    // The root now belongs to this build; without this the nested build would also destroy it when
    // it ends.
    nested->handOver();
    takeFields(*nested);
    shared_->copies.push_back(std::move(nested));
    if (depth == 1) roots_.push_back(&root);
    // If template A's root is itself a copy of B, the nested build has already entered B, so
    // putting A in front gives A, B.
    std::vector<std::string>& origin = shared_->templatesOf[&root];
    origin.insert(origin.begin(), prefab->name());
    root.setName(name);
    readPlacement(root, node, path);
    InstanceOverrides(*this, root, path, depth).apply(node);
    return root;
}

void SceneBuild::readPlacement(GameObject& object, const json& node, const std::string& path) const {
    if (const auto tag = node.find("tag"); tag != node.end()) {
        if (!tag->is_string()) fail(path, "-", "tag", JsonFieldReader::mismatch("a string", *tag));
        object.setTag(tag->get<std::string>());
    }
    if (const auto active = node.find("active"); active != node.end()) {
        if (!active->is_boolean()) fail(path, "-", "active", JsonFieldReader::mismatch("a boolean", *active));
        object.setActive(active->get<bool>());
    }
    Transform& transform = object.transform();
    // Writes out only when all three numbers pass, and returns false for an absent key, so the
    // default or the template's value stays.
    const auto vector = [&](const char* key, glm::vec3& out, const Limits& limits) {
        const auto it = node.find(key);
        if (it == node.end()) return false;
        glm::vec3 read;
        if (!JsonFieldReader::readNumbers(*it, glm::value_ptr(read), 3))
            fail(path, "-", key, JsonFieldReader::mismatch("an array of 3 numbers", *it));
        for (int i = 0; i < 3; ++i)
            if (!limits.admits(read[i])) fail(path, "-", key, "every number " + limits.describe());
        out = read;
        return true;
    };
    vector("position", transform.localPosition, kMetres);
    if (glm::vec3 degrees; vector("rotation", degrees, {})) transform.setLocalEulerAngles(degrees);
    vector("scale", transform.localScale, within(-1.0e4, 1.0e4));
}

void SceneBuild::createComponent(GameObject& object, const json& entry, const std::string& path,
                                 std::size_t index) {
    const std::string slot = indexed("components", index);
    if (!entry.is_object()) fail(path, "-", slot, JsonFieldReader::mismatch("an object", entry));
    const auto type = entry.find("type");
    if (type == entry.end()) fail(path, "-", slot + ".type", "missing required key");
    if (!type->is_string()) fail(path, "-", slot + ".type", JsonFieldReader::mismatch("a string", *type));
    const std::string& typeName = type->get_ref<const std::string&>();
    for (const auto& [key, value] : entry.items())
        if (!listed(kComponentKeys, key)) fail(path, typeName, key, "unknown key");

    count();
    std::unique_ptr<Component> component = registry_.create(typeName);
    if (!component) fail(path, typeName, "-", "unknown component type");
    if (const auto enabled = entry.find("enabled"); enabled != entry.end()) {
        if (!enabled->is_boolean())
            fail(path, typeName, "enabled", JsonFieldReader::mismatch("a boolean", *enabled));
        component->setEnabled(enabled->get<bool>());
    }
    const json* fields = &noFields();
    if (const auto it = entry.find("fields"); it != entry.end()) {
        if (!it->is_object()) fail(path, typeName, "fields", JsonFieldReader::mismatch("an object", *it));
        fields = &*it;
    }
    pending_.push_back({object.addComponent(std::move(component)), fields, path, {}});
}

// Called before an object or component is created: number 100000 is admitted and the next one
// throws. The message names the outermost file, as the total is shared with its copies.
void SceneBuild::count() {
    if (++shared_->built > kMaxBuilt)
        throw LoadError(message(
            shared_->file, "-", "-", "-",
            "more than " + std::to_string(kMaxBuilt) + " objects and components, template copies included"));
}

// A copy's fields are read with the outermost file's, once every object of it is built, so a reference
// into that file finds objects written after the copy; they keep their order before the instance's
// changes, so those still win.
void SceneBuild::takeFields(SceneBuild& copy) {
    for (Pending& pending : copy.pending_) {
        // A writer already set stays: for a template A containing a copy of B, B's entries keep
        // B's build when A's queue moves into the scene's.
        if (!pending.writer) pending.writer = &copy;
        pending_.push_back(std::move(pending));
    }
    copy.pending_.clear();
}

void SceneBuild::readFields() { readSome(Clock::time_point::max()); }

// Resolves by names: "Player/Gun/Tip" takes the first root called Player and asks it for
// "Gun/Tip". That first match decides, so a second root of the same name is not searched.
GameObject* SceneBuild::find(std::string_view path) const {
    if (path.empty() || path.back() == '/') return nullptr;
    if (path == kOwnRoot) return ownRoot_;
    if (path.starts_with("./")) return ownRoot_ ? ownRoot_->findChild(path.substr(2)) : nullptr;
    if (path.front() == kOutermost) {
        const SceneBuild& outermost = *shared_->outermost;
        const std::string_view inScene = path.substr(1);
        // A copy made during play has no scene around it.
        if (outermost.ownRoot_ || inScene.starts_with(kOutermost)) return nullptr;
        return outermost.find(inScene);
    }
    const std::size_t slash = path.find('/');
    const std::string_view rootName = path.substr(0, slash);
    // A copy's own root is compared by the name the template gave it: a root Enemy placed as Guard
    // is still found as "Enemy" by the template's fields.
    for (GameObject* root : roots_)
        if ((root == ownRoot_ ? ownName_ : root->name()) == rootName)
            return slash == std::string_view::npos ? root : root->findChild(path.substr(slash + 1));
    return nullptr;
}

std::string SceneBuild::dangling(std::string_view path) const {
    if (!ownRoot_ && (path == kOwnRoot || path.starts_with("./")))
        return "dangling reference: '.' is a template copy's own root, and a scene has none";
    if (!path.empty() && path.front() == kOutermost) {
        if (shared_->outermost->ownRoot_)
            return "dangling reference: '" + std::string(path) +
                   "' names an object of the scene copying the template, and this copy is built alone";
        return "dangling reference: the scene has no object '" + std::string(path.substr(1)) + "'";
    }
    return "dangling reference: no object '" + std::string(path) + "'";
}

// Though const, it sets metScene through shared_, from a nested copy as well, which is how
// checkTemplate learns of the reference. Only checkTemplate sets alone_, and it does so before any
// field is read.
bool SceneBuild::awaitsScene(std::string_view path) const {
    const bool awaits = !path.empty() && path.front() == kOutermost && shared_->outermost->alone_;
    if (awaits) shared_->metScene = true;
    return awaits;
}

// When this is the outermost build, or the outermost is itself a template, the message names this
// build's own file; otherwise it names the scene's.
void SceneBuild::failOutside(const Component& component, std::string_view object,
                             std::string_view componentName, std::string_view field,
                             std::string_view reason) const {
    const SceneBuild& outermost = *shared_->outermost;
    if (&outermost == this || outermost.ownRoot_) fail(object, componentName, field, reason);
    throw LoadError(
        message(outermost.file_, siteOfCopy(component.gameObject()), componentName, field, reason));
}

// "INSTANCE (A > B): INNER", the instance being the topmost object that came from a template.
std::string SceneBuild::siteOfCopy(const GameObject& object) const {
    // The line runs from the object up to its root, so reverse iterators walk it from the root
    // down, and copy stops at the first object with an entry in templatesOf.
    std::vector<const GameObject*> line;
    for (const GameObject* at = &object; at; at = at->parent()) line.push_back(at);
    auto copy = line.rend();
    for (auto at = line.rbegin(); at != line.rend() && copy == line.rend(); ++at)
        if (shared_->templatesOf.contains(*at)) copy = at;
    std::string path;
    std::string chain;
    std::string inner;
    for (auto at = line.rbegin(); at != line.rend(); ++at) {
        // Names down to the copy go to path and those below it to inner: for Eye in Squad/Guard,
        // where Guard copies A and A's root copies B, the result is "Squad/Guard (A > B): Eye".
        std::string& part = at <= copy ? path : inner;
        (part += part.empty() ? "" : "/") += (*at)->name();
        if (at < copy) continue;
        if (const auto found = shared_->templatesOf.find(*at); found != shared_->templatesOf.end())
            for (const std::string& name : found->second) (chain += chain.empty() ? "" : " > ") += name;
    }
    return path + " (" + chain + "): " + (inner.empty() ? "." : inner);
}

std::shared_ptr<AudioClip> SceneBuild::clip(const std::string& name) const { return engine_.clipNamed(name); }

std::string SceneBuild::spriteProblem(const std::string& name) const { return loader_.spriteProblem(name); }

// Asks hasTemplate first, so an unknown name gives null and the caller can refuse it with its own
// path and field.
std::shared_ptr<const Prefab> SceneBuild::prefab(const std::string& name) const {
    return loader_.hasTemplate(name) ? loader_.prefab(name) : nullptr;
}

}  // namespace engine
