#pragma once

#include <nlohmann/json.hpp>
#include <string>

namespace engine {

class Component;
class GameObject;
class SceneBuild;

// What an instance changes inside its copy of a template, written in the instance's own file:
//   "set": {PATH: {COMPONENT: {FIELD: value}}}   fields of a component ("Type", or "Type#N" for the
//                                                N-th of that type from 0); other fields keep theirs
//   "add": {PATH: {"objects": [...], "components": [...]}}
//   "off": [PATH, ...], "on": [PATH, ...]        switched off, or on when the template has them off
// PATH is relative to the copy's root, "." the root itself. Values and added content resolve their
// references in the instance's file, after every object of that file exists.
class InstanceOverrides {
public:
    // `root` is the copy, already built; `path` and `depth` are the instance's place in its file.
    InstanceOverrides(SceneBuild& build, GameObject& root, std::string path, int depth);

    void apply(const nlohmann::json& instance);

private:
    void add(const nlohmann::json& additions);
    void addUnder(const std::string& inner, const nlohmann::json& content);
    void set(const nlohmann::json& changes);
    void switchTo(bool active, const char* key, const nlohmann::json& paths);
    GameObject& target(const std::string& inner, const char* key) const;
    Component& component(GameObject& object, const std::string& site, const std::string& name) const;
    // "PATH (TEMPLATE > TEMPLATE...): INNER": the object path messages name for a place in the copy.
    std::string site(const GameObject& object, const std::string& inner) const;

    SceneBuild& build_;
    GameObject& root_;
    std::string path_;
    int depth_;
};

}  // namespace engine
