#pragma once

#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <nlohmann/json.hpp>
#include <stdexcept>
#include <string>
#include <vector>

#include "platform/core/SceneManager.h"

namespace engine {

class ComponentRegistry;
class Engine;
class GameObject;

// Broken content. The message names the file, the object path, the component
// and the field, in that order, followed by what is wrong.
class LoadError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// A template: a parsed and validated object tree from assets/prefabs, copied by instantiate.
class Prefab {
public:
    Prefab(std::string name, std::string file, nlohmann::json root)
        : name_(std::move(name)), file_(std::move(file)), root_(std::move(root)) {}
    const std::string& name() const { return name_; }
    const std::string& file() const { return file_; }
    const nlohmann::json& root() const { return root_; }

private:
    std::string name_;
    std::string file_;
    nlohmann::json root_;
};

// Builds scenes and template copies from the JSON files of the asset directory.
class SceneLoader {
public:
    SceneLoader(Engine& engine, const ComponentRegistry& registry, std::filesystem::path assetRoot);

    const std::filesystem::path& assetRoot() const { return assetRoot_; }
    // Reads build.json of the asset directory.
    std::vector<SceneEntry> readBuildOrder() const;
    // Builds every object of the scene file (relative to the asset directory), then
    // hands them to the frame loop, running their created and enable hooks.
    void loadScene(const std::string& file);
    // The template of that name (assets/prefabs/NAME.json), loaded once.
    std::shared_ptr<const Prefab> prefab(const std::string& name);
    GameObject& instantiate(const Prefab& prefab, GameObject* parent = nullptr);
    // Validates every scene and template file without running any hook; one message per refusal.
    std::vector<std::string> checkAll();

    // Tells why a sprite cannot be drawn (empty when it can), its file missing or broken. Core
    // cannot decode pictures, so without a check a sprite only needs its file.
    using PictureCheck = std::function<std::string(const std::string& sprite)>;
    void setPictureCheck(PictureCheck check) { pictureCheck_ = std::move(check); }
    // Why a sprite field may not name `sprite`, or empty when it may.
    std::string spriteProblem(const std::string& sprite) const;

private:
    std::vector<SceneEntry> buildOrder() const;

    Engine& engine_;
    const ComponentRegistry& registry_;
    std::filesystem::path assetRoot_;
    std::map<std::string, std::shared_ptr<const Prefab>> prefabs_;
    int checking_ = 0;  // templates being checked, each inside the one before
    PictureCheck pictureCheck_;
};

}  // namespace engine
