#include "platform/core/SceneLoader.h"

#include <algorithm>
#include <array>
#include <fstream>
#include <functional>
#include <iterator>
#include <set>
#include <string_view>

#include "platform/core/Engine.h"
#include "platform/core/JsonFieldReader.h"
#include "platform/core/SceneBuild.h"

namespace engine {

namespace {

namespace fs = std::filesystem;
using nlohmann::json;

constexpr const char* kBuildFile = "build.json";

[[noreturn]] void refuse(const std::string& file, std::string_view field, std::string_view reason) {
    throw LoadError(SceneBuild::message(file, "-", "-", field, reason));
}

// The parser reports a 1-based byte count; authors need the line and column of it.
std::string position(const std::string& text, std::size_t byte) {
    const std::size_t offset = std::min(byte > 0 ? byte - 1 : 0, text.size());
    const auto begin = text.begin();
    const auto line = 1 + std::count(begin, begin + static_cast<std::ptrdiff_t>(offset), '\n');
    const std::size_t lineStart = offset == 0 ? 0 : text.rfind('\n', offset - 1) + 1;
    return "line " + std::to_string(line) + ", column " + std::to_string(offset - lineStart + 1);
}

json readJson(const fs::path& root, const std::string& file) {
    const fs::path full = root / file;
    if (!fs::is_regular_file(full)) refuse(file, "-", "file not found");
    std::ifstream in(full, std::ios::binary);
    const std::string text{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    if (in.bad()) refuse(file, "-", "cannot read file");
    try {
        return json::parse(text);
    } catch (const json::parse_error& error) {
        refuse(file, "-", "parse error at " + position(text, error.byte));
    } catch (const json::out_of_range&) {
        refuse(file, "-", "parse error: number too large");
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
    if (!fs::is_regular_file(root / scene.file))
        refuse(kBuildFile, slot + ".file", "file not found: " + scene.file);
    return scene;
}

// Every object of a scene file, built and still held.
std::unique_ptr<SceneBuild> heldScene(Engine& engine, const ComponentRegistry& registry, SceneLoader& loader,
                                      const std::string& file) {
    const json document = readJson(loader.assetRoot(), file);
    auto build = std::make_unique<SceneBuild>(engine, registry, loader, file);
    build->buildScene(document);
    return build;
}

// Paths relative to the asset directory, sorted so reports come out in a stable order.
std::vector<std::string> jsonFilesUnder(const fs::path& root, const char* directory) {
    std::vector<std::string> files;
    if (!fs::is_directory(root / directory)) return files;
    for (const auto& item :
         fs::recursive_directory_iterator(root / directory, fs::directory_options::skip_permission_denied))
        if (item.is_regular_file() && item.path().extension() == ".json")
            files.push_back(item.path().lexically_relative(root).generic_string());
    std::sort(files.begin(), files.end());
    return files;
}

}  // namespace

SceneLoader::SceneLoader(Engine& engine, const ComponentRegistry& registry, std::filesystem::path assetRoot)
    : engine_(engine), registry_(registry), assetRoot_(std::move(assetRoot)) {}

std::vector<SceneEntry> SceneLoader::readBuildOrder() const {
    const json document = readJson(assetRoot_, kBuildFile);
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
    const json document = readJson(assetRoot_, file);
    auto made = std::make_shared<const Prefab>(name, file, SceneBuild::topLevel(file, document, "object"));
    // Listed while it is checked, so a template may refer to itself.
    prefabs_.emplace(name, made);
    try {
        SceneBuild(engine_, registry_, *this, file).buildTemplate(made->root(), nullptr);
    } catch (...) {
        prefabs_.erase(name);
        throw;
    }
    return made;
}

GameObject& SceneLoader::instantiate(const Prefab& prefab, GameObject* parent) {
    SceneBuild build(engine_, registry_, *this, prefab.file());
    GameObject& root = build.buildTemplate(prefab.root(), parent);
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

}  // namespace engine
