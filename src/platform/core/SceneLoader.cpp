#include "platform/core/SceneLoader.h"

#include <algorithm>
#include <array>
#include <functional>
#include <new>
#include <set>
#include <string_view>

#include "platform/core/ContentFile.h"
#include "platform/core/Engine.h"
#include "platform/core/JsonFieldReader.h"
#include "platform/core/SceneBuild.h"
#include "platform/core/SpriteFiles.h"

namespace engine {

namespace {

namespace fs = std::filesystem;
using nlohmann::json;

constexpr const char* kBuildFile = "build.json";

[[noreturn]] void refuse(const std::string& file, std::string_view field, std::string_view reason) {
    throw LoadError(SceneBuild::message(file, "-", "-", field, reason));
}

// Bad content surfaces as a LoadError naming the file, whichever library part noticed it.
template <class Action>
decltype(auto) guarded(const std::string& file, Action action) {
    try {
        return action();
    } catch (const LoadError&) {
        throw;
    } catch (const std::bad_alloc&) {
        refuse(file, "-", "too large to load");
    } catch (const std::exception& error) {
        refuse(file, "-", error.what());
    }
}

SceneEntry readEntry(const fs::path& root, const json& entry, const std::string& slot) {
    static constexpr std::array<std::string_view, 2> kKeys{"name", "file"};
    if (!entry.is_object()) refuse(kBuildFile, slot, JsonFieldReader::mismatch("an object", entry));
    for (const auto& [key, value] : entry.items())
        if (std::find(kKeys.begin(), kKeys.end(), key) == kKeys.end())
            refuse(kBuildFile, slot + "." + key, "unknown key");
    const auto text = [&](const char* key) {
        const auto it = entry.find(key);
        const std::string field = slot + "." + key;
        if (it == entry.end()) refuse(kBuildFile, field, "missing required key");
        if (!it->is_string()) refuse(kBuildFile, field, JsonFieldReader::mismatch("a string", *it));
        return it->get<std::string>();
    };
    SceneEntry scene{text("name"), text("file")};
    if (const std::string why = ContentFile::problem(root, scene.file); !why.empty())
        refuse(kBuildFile, slot + ".file", why + ": " + scene.file);
    return scene;
}

// Every object of a scene file, built and still held.
std::unique_ptr<SceneBuild> heldScene(Engine& engine, const ComponentRegistry& registry, SceneLoader& loader,
                                      const std::string& file) {
    return guarded(file, [&] {
        const json document = ContentFile::read(loader.assetRoot(), file);
        auto build = std::make_unique<SceneBuild>(engine, registry, loader, file);
        build->buildScene(document);
        return build;
    });
}

// Paths relative to the asset directory, sorted so reports come out in a stable order.
std::vector<std::string> jsonFilesUnder(const fs::path& root, const char* directory) {
    std::vector<std::string> files;
    std::error_code error;
    fs::recursive_directory_iterator item(root / directory, fs::directory_options::skip_permission_denied,
                                          error);
    std::error_code kind;
    // An unreadable entry is still listed, so reading it reports why.
    for (; !error && item != fs::recursive_directory_iterator(); item.increment(error))
        if (item->path().extension() == ".json" && !item->is_directory(kind))
            files.push_back(item->path().lexically_relative(root).generic_string());
    std::sort(files.begin(), files.end());
    return files;
}

}  // namespace

SceneLoader::SceneLoader(Engine& engine, const ComponentRegistry& registry, std::filesystem::path assetRoot)
    : engine_(engine), registry_(registry), assetRoot_(std::move(assetRoot)) {}

std::vector<SceneEntry> SceneLoader::readBuildOrder() const {
    return guarded(kBuildFile, [this] { return buildOrder(); });
}

std::vector<SceneEntry> SceneLoader::buildOrder() const {
    const json document = ContentFile::read(assetRoot_, kBuildFile);
    const json& scenes = SceneBuild::topLevel(kBuildFile, document, "scenes");
    if (!scenes.is_array()) refuse(kBuildFile, "scenes", JsonFieldReader::mismatch("an array", scenes));
    std::vector<SceneEntry> order;
    for (std::size_t i = 0; i < scenes.size(); ++i) {
        const std::string slot = "scenes[" + std::to_string(i) + "]";
        SceneEntry scene = readEntry(assetRoot_, scenes[i], slot);
        const auto named = [&scene](const SceneEntry& other) { return other.name == scene.name; };
        if (std::any_of(order.begin(), order.end(), named))
            refuse(kBuildFile, slot + ".name", "duplicate scene name '" + scene.name + "'");
        order.push_back(std::move(scene));
    }
    return order;
}

void SceneLoader::loadScene(const std::string& file) {
    heldScene(engine_, registry_, *this, file)->release();
}

std::shared_ptr<const Prefab> SceneLoader::prefab(const std::string& name) {
    if (const auto it = prefabs_.find(name); it != prefabs_.end()) return it->second;
    const std::string file = "prefabs/" + name + ".json";
    // Each template checks the ones it copies first, so a chain of them nests this call.
    if (checking_ >= SceneBuild::kMaxDepth)
        refuse(file, "-", "templates nested deeper than " + std::to_string(SceneBuild::kMaxDepth) + " levels");
    return guarded(file, [&] {
        json document = ContentFile::read(assetRoot_, file);
        SceneBuild::topLevel(file, document, "object");
        auto made = std::make_shared<const Prefab>(name, file, std::move(document["object"]));
        // Listed while it is checked, so a template may refer to itself.
        prefabs_.emplace(name, made);
        ++checking_;
        try {
            SceneBuild(engine_, registry_, *this, file).buildTemplate(made->root(), nullptr);
        } catch (...) {
            --checking_;
            prefabs_.erase(name);
            throw;
        }
        --checking_;
        return made;
    });
}

GameObject& SceneLoader::instantiate(const Prefab& prefab, GameObject* parent) {
    SceneBuild build(engine_, registry_, *this, prefab.file());
    GameObject& root =
        guarded(prefab.file(), [&]() -> GameObject& { return build.buildTemplate(prefab.root(), parent); });
    build.release();
    return root;
}

std::vector<std::string> SceneLoader::checkAll() {
    std::vector<std::string> messages;
    // One fault reached from several files reads the same; report it once.
    const auto attempt = [&messages](const std::function<void()>& check) {
        try {
            check();
        } catch (const LoadError& error) {
            if (std::find(messages.begin(), messages.end(), error.what()) == messages.end())
                messages.emplace_back(error.what());
        }
    };
    std::vector<std::string> scenes;
    attempt([&] {
        for (const SceneEntry& scene : readBuildOrder())
            scenes.push_back(fs::path(scene.file).lexically_normal().generic_string());
    });
    for (std::string& file : jsonFilesUnder(assetRoot_, "scenes")) scenes.push_back(std::move(file));
    std::set<std::string> checked;
    // Each held build is dropped unreleased, so no hook runs.
    for (const std::string& file : scenes)
        if (checked.insert(file).second) attempt([&] { heldScene(engine_, registry_, *this, file); });
    for (const std::string& file : jsonFilesUnder(assetRoot_, "prefabs"))
        attempt([&] {
            prefab(fs::path(file).lexically_relative("prefabs").replace_extension().generic_string());
        });
    return messages;
}

std::string SceneLoader::spriteProblem(const std::string& sprite) const {
    return pictureCheck_ ? pictureCheck_(sprite) : SpriteFiles::problem(assetRoot_, sprite);
}

}  // namespace engine
