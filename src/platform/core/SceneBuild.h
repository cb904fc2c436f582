#pragma once

#include <chrono>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "platform/core/SceneLoader.h"

namespace engine {

class AudioClip;
class Component;
class ComponentRegistry;
class Engine;
class GameObject;
class Prefab;
class SceneLoader;

// The objects of one scene or template file while they are held: all created first,
// then their fields read, then handed to the frame loop. Whatever is still held
// when the build ends is destroyed, and no hook ever ran on it.
class SceneBuild {
public:
    // Deepest object hierarchy, and deepest nesting of records and arrays in fields.
    static constexpr int kMaxDepth = 32;
    // Most items in one array field, so a count in a file never turns into a huge allocation.
    static constexpr std::size_t kMaxItems = 4096;
    // Most objects and components one file may build, template copies included.
    static constexpr std::size_t kMaxBuilt = 100000;

    SceneBuild(Engine& engine, const ComponentRegistry& registry, SceneLoader& loader, std::string file);
    ~SceneBuild();
    SceneBuild(const SceneBuild&) = delete;
    SceneBuild& operator=(const SceneBuild&) = delete;

    using Clock = std::chrono::steady_clock;

    // A scene file: {"objects": [OBJECT, ...]}.
    void buildScene(const nlohmann::json& document);
    // The same a part at a time: `beginScene` checks the top level (the document must outlive the
    // build), then `buildSome` creates objects and `readSome` reads their fields, each until `until`
    // has passed, answering whether its part is done.
    void beginScene(const nlohmann::json& document);
    bool buildSome(Clock::time_point until);
    bool readSome(Clock::time_point until);
    // How much of each part is done, 0..1.
    float builtFraction() const;
    float readFraction() const;
    // The top-level objects built so far.
    const std::vector<GameObject*>& roots() const { return roots_; }
    // A template's root OBJECT, placed under `parent` as authored.
    GameObject& buildTemplate(const nlohmann::json& object, GameObject* parent);
    // A template on its own, to validate it: its references into the scene that copies it ("/Name")
    // wait for a scene, and are left empty. True when it met one.
    bool checkTemplate(const nlohmann::json& object);
    // Runs the created and enable hooks, root by root in file order.
    void release();
    // Gives up the built roots without releasing them: they now belong to the caller's build.
    void handOver() { released_ = roots_.size(); }

    // The value under the one key a file's top-level object may have.
    static const nlohmann::json& topLevel(const std::string& file, const nlohmann::json& document,
                                          const char* key);
    // "FILE: OBJECTPATH: COMPONENT: FIELD: reason".
    static std::string message(std::string_view file, std::string_view object, std::string_view component,
                               std::string_view field, std::string_view reason);

    // The one reference that means a template copy's own root, whatever the copy is named.
    static constexpr std::string_view kOwnRoot = ".";
    // What starts a reference to an object of the outermost file being built, from its top level.
    static constexpr char kOutermost = '/';

    // Lookups for the field reader; null when there is no such thing. Inside a template "." is
    // the copy's root and "./A/B" a path below it; "/A/B" is looked up in the outermost file.
    GameObject* find(std::string_view path) const;
    // Why `path` finds nothing.
    std::string dangling(std::string_view path) const;
    // Whether `path` names the scene of a template checked on its own, so it is left empty.
    bool awaitsScene(std::string_view path) const;
    // Refuses a field whose reference into the outermost file fails: a fault of the file copying the
    // template, so the message names that file and the copy, "FILE: INSTANCE (A > B): INNER: ...".
    [[noreturn]] void failOutside(const Component& component, std::string_view object,
                                  std::string_view componentName, std::string_view field,
                                  std::string_view reason) const;
    std::shared_ptr<AudioClip> clip(const std::string& name) const;
    std::shared_ptr<const Prefab> prefab(const std::string& name) const;
    // Why a sprite field may not name `name`, or empty when it may.
    std::string spriteProblem(const std::string& name) const;
    [[noreturn]] void fail(std::string_view object, std::string_view component, std::string_view field,
                           std::string_view reason) const;

private:
    friend class InstanceOverrides;

    struct Pending {
        Component* component;
        const nlohmann::json* fields;
        std::string objectPath;
        // The component as an instance's `set` names it; empty when these are the component's own fields.
        std::string overrideName;
        // The build of the file that wrote these fields, whose references they follow; null for this one.
        SceneBuild* writer = nullptr;
    };

    GameObject& createTree(const nlohmann::json& node, GameObject* parent, const std::string& parentPath,
                           const std::string& slot, int depth);
    GameObject& createInstance(const nlohmann::json& node, GameObject* parent, const std::string& name,
                               const std::string& path, int depth);
    void readPlacement(GameObject& object, const nlohmann::json& node, const std::string& path) const;
    void createComponent(GameObject& object, const nlohmann::json& entry, const std::string& path,
                         std::size_t index);
    GameObject& createCopy(const nlohmann::json& object, GameObject* parent);
    void takeFields(SceneBuild& copy);
    std::string siteOfCopy(const GameObject& object) const;
    void readFields();
    void count();

    Engine& engine_;
    const ComponentRegistry& registry_;
    SceneLoader& loader_;
    std::string file_;
    std::vector<GameObject*> roots_;
    std::vector<Pending> pending_;
    std::size_t nextField_ = 0;
    const nlohmann::json* objects_ = nullptr;  // of a scene file, while its objects are built
    std::size_t nextObject_ = 0;
    std::size_t released_ = 0;
    GameObject* ownRoot_ = nullptr;
    // The copy's root as the template names it, for references from the template's top level.
    std::string ownName_;
    // Keeps the JSON the held fields point into.
    std::shared_ptr<const Prefab> copied_;
    // Checking a template with no scene around it.
    bool alone_ = false;
    // What the file being built shares with the builds of the template copies in it.
    struct Shared {
        std::string file;
        // Objects and components built so far.
        std::size_t built = 0;
        // The templates each copy root comes from, outermost first (a template may be a copy itself).
        std::unordered_map<const GameObject*, std::vector<std::string>> templatesOf;
        SceneBuild* outermost = nullptr;
        // A template checked alone met a reference into the scene that will copy it.
        bool metScene = false;
        // The builds of the copies in it, kept until their fields are read with everything built.
        std::vector<std::unique_ptr<SceneBuild>> copies;
    };
    Shared ownShared_;
    Shared* shared_ = &ownShared_;
};

}  // namespace engine
