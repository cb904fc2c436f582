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
    Prefab(std::string name, std::string file, nlohmann::json root, int nesting = 1)
        : name_(std::move(name)), file_(std::move(file)), root_(std::move(root)), nesting_(nesting) {}
    const std::string& name() const { return name_; }
    const std::string& file() const { return file_; }
    const nlohmann::json& root() const { return root_; }
    // How many templates deep a copy of it nests, itself included.
    int nesting() const { return nesting_; }
    // Whether it names objects of the scene copying it ('/...'), so only a scene can copy it.
    bool namesScene() const { return namesScene_; }
    void setNamesScene() { namesScene_ = true; }

private:
    std::string name_;
    std::string file_;
    nlohmann::json root_;
    int nesting_;
    bool namesScene_ = false;
};

// Builds scenes and template copies from the JSON files of the asset directory.
class SceneLoader {
public:
    SceneLoader(Engine& engine, const ComponentRegistry& registry, std::filesystem::path assetRoot);

    const std::filesystem::path& assetRoot() const { return assetRoot_; }
    // Reads build.json of the asset directory.
    std::vector<SceneEntry> readBuildOrder() const;
    // Builds every object of the scene file (relative to the asset directory), lets the services
    // prepare it, then hands them to the frame loop, running their created and enable hooks.
    void loadScene(const std::string& file);
    // Runs a part of loading `file`; whatever goes wrong in it leaves as a LoadError naming the file.
    static void guard(const std::string& file, const std::function<void()>& work);
    // The template of that name (assets/prefabs/NAME.json), loaded once, with every template its
    // copies come from.
    std::shared_ptr<const Prefab> prefab(const std::string& name);
    // Whether NAME names a template file, whatever its content.
    bool hasTemplate(const std::string& name) const;
    // The loop of copies closed by copying NAME, "A > B > A", or empty when a copy of NAME closes none.
    std::string copyLoop(const std::string& name) const;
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
    // A template read but not yet checked, waiting for the templates it copies.
    struct Opened {
        std::string name;
        std::string file;
        nlohmann::json root;
        std::vector<std::string> copies;
        std::size_t next = 0;
    };
    // Refusals are remembered while one check or one outermost load runs, so a template reached from
    // many others is refused once with one message; the next load looks at the files afresh.
    class Remembering {
    public:
        explicit Remembering(SceneLoader& loader) : loader_(loader) { ++loader_.remembering_; }
        ~Remembering();
        Remembering(const Remembering&) = delete;
        Remembering& operator=(const Remembering&) = delete;

    private:
        SceneLoader& loader_;
    };

    std::vector<SceneEntry> buildOrder() const;
    void load(const std::string& name);
    void open(const std::string& name, std::vector<Opened>& path);
    void check(Opened& opened);
    bool openedInFrame(const std::string& name) const;
    void closeOpened();

    Engine& engine_;
    const ComponentRegistry& registry_;
    std::filesystem::path assetRoot_;
    // Accepted templates, and the ones being checked (a field may name its own template).
    std::map<std::string, std::shared_ptr<const Prefab>> prefabs_;
    std::map<std::string, std::string> refused_;
    // Templates opened and not yet checked, outermost first, and where each name stands in that list.
    // A load starts a frame of its own: it is entered through a field, and a field closes no loop.
    std::vector<std::string> opened_;
    std::map<std::string, std::vector<std::size_t>> openedAt_;
    std::size_t frame_ = 0;
    int remembering_ = 0;
    int nesting_ = 0;  // loads of templates named in fields, each inside the check of the one before
    PictureCheck pictureCheck_;
};

}  // namespace engine
