/*
 * Reads the build order, scenes and templates from JSON files and turns failures in them into
 * LoadErrors that name the file. prefab() is the way to a template: it answers from prefabs_ or
 * refused_, or else runs load(), which opens the template and the ones it copies, then checks them
 * innermost first. A check may come back into prefab() through a field, so opened_, frame_ and
 * nesting_ have to be restored however a load ends.
 */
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
#include "platform/core/SceneLoad.h"
#include "platform/core/SpriteFiles.h"

namespace engine {

namespace {

namespace fs = std::filesystem;
using nlohmann::json;

constexpr const char* kBuildFile = "build.json";

std::string templateFile(const std::string& name) { return "prefabs/" + name + ".json"; }

std::string nestedTooDeep() {
    return "templates nested deeper than " + std::to_string(SceneBuild::kMaxDepth) + " levels";
}

// Template names may name subdirectories but never leave the templates directory.
bool insideTemplates(const std::string& name) {
    if (name.empty() || name.front() == '/' || name.find('\\') != std::string::npos) return false;
    std::string_view rest = name;
    while (true) {
        const std::size_t slash = rest.find('/');
        const std::string_view part = rest.substr(0, slash);
        // "enemies/boat" passes, while "a//b", "a/" and "../a" fail on an empty or dotted part.
        if (part.empty() || part == "." || part == "..") return false;
        if (slash == std::string_view::npos) return true;
        rest.remove_prefix(slash + 1);
    }
}

// The templates an object tree copies, found where the scene build looks for copies.
void collectCopies(const json& node, std::vector<std::string>& names) {
    if (!node.is_object()) return;
    const auto list = [&node](const json& holder, const char* key) -> const json* {
        const auto it = holder.find(key);
        return it != holder.end() && it->is_array() ? &*it : nullptr;
    };
    const auto prefab = node.find("prefab");
    if (prefab == node.end()) {
        if (const json* children = list(node, "children"))
            for (const json& child : *children) collectCopies(child, names);
        return;
    }
    // A node that is itself a copy is not searched for children; further copies come only from the
    // objects it adds. A name copied twice is listed twice, which costs load() no more than a
    // lookup.
    if (prefab->is_string()) names.push_back(prefab->get<std::string>());
    const auto additions = node.find("add");
    if (additions == node.end() || !additions->is_object()) return;
    for (const auto& [path, content] : additions->items())
        if (const json* objects = content.is_object() ? list(content, "objects") : nullptr)
            for (const json& object : *objects) collectCopies(object, names);
}

[[noreturn]] void refuse(const std::string& file, std::string_view field, std::string_view reason) {
    throw LoadError(SceneBuild::message(file, "-", "-", field, reason));
}

// Bad content surfaces as a LoadError naming the file, whichever library part noticed it.
template <class Action>
decltype(auto) guarded(const std::string& file, Action action) {
    // A LoadError passes untouched, so the innermost file stays the one named. bad_alloc has to be
    // caught ahead of its base, std::exception. The decltype(auto) return lets instantiate() get a
    // reference through.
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
    // With an error code, a missing directory gives an empty list instead of an exception, and a
    // failed step ends the walk with the files found so far.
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

void SceneLoader::loadScene(const std::string& file) { SceneLoad(engine_, *this, file, file).finish(); }

void SceneLoader::guard(const std::string& file, const std::function<void()>& work) { guarded(file, work); }

std::shared_ptr<const Prefab> SceneLoader::prefab(const std::string& name) {
    // A template still being checked is already in prefabs_, so a field naming its own template is
    // answered here instead of starting an endless load.
    if (const auto it = prefabs_.find(name); it != prefabs_.end()) return it->second;
    if (const auto it = refused_.find(name); it != refused_.end()) throw LoadError(it->second);
    // A template named in a field is checked inside the check of the one naming it.
    if (nesting_ >= SceneBuild::kMaxDepth) refuse(templateFile(name), "-", nestedTooDeep());
    // This must outlive the last lookup in refused_ below, since the outermost instance empties
    // that map when destroyed.
    Remembering remembering(*this);
    ++nesting_;
    try {
        guarded(templateFile(name), [&] { load(name); });
    } catch (...) {
        --nesting_;
        throw;
    }
    --nesting_;
    // load() records a refused template instead of throwing, so by now the name is in one of the
    // two maps and at() finds it.
    if (const auto it = refused_.find(name); it != refused_.end()) throw LoadError(it->second);
    return prefabs_.at(name);
}

SceneLoader::Remembering::~Remembering() {
    // Instances nest: under checkAll() a prefab() call raises the count from 1 to 2 and drops it
    // back to 1, so refusals last until checkAll() ends.
    if (--loader_.remembering_ == 0) loader_.refused_.clear();
}

bool SceneLoader::hasTemplate(const std::string& name) const {
    if (!insideTemplates(name)) return false;
    // Any other trouble with the file is the template loader's to report.
    std::error_code error;
    return std::filesystem::exists(assetRoot_ / templateFile(name), error) || error;
}

bool SceneLoader::openedInFrame(const std::string& name) const {
    const auto at = openedAt_.find(name);
    // Positions of a name are in ascending order, so the last one alone tells whether the current
    // frame holds it.
    return at != openedAt_.end() && at->second.back() >= frame_;
}

std::string SceneLoader::copyLoop(const std::string& name) const {
    if (!openedInFrame(name)) return "";
    std::string loop;
    // The text starts where the name was opened, leaving out what stands before it: with R, A and
    // B opened, copying A gives "A > B > A".
    for (std::size_t i = openedAt_.at(name).back(); i < opened_.size(); ++i) loop += opened_[i] + " > ";
    return loop + name;
}

// Depth first without recursing once per level, innermost templates checked first: a chain of
// copies may be far longer than the nesting allowed, and each template's nesting is then known
// from the ones it copies, whichever template a check starts from.
void SceneLoader::load(const std::string& name) {
    const std::size_t outerFrame = frame_;
    // The new frame hides templates of outer loads from openedInFrame(), so one of them reached
    // again through a field can be opened a second time.
    frame_ = opened_.size();
    std::vector<Opened> path;
    try {
        open(name, path);
        while (!path.empty()) {
            Opened& top = path.back();
            if (top.next < top.copies.size()) {
                // open() may grow path and leave top dangling, so the name is copied, next is
                // advanced first and the loop starts over afterwards.
                const std::string copy = top.copies[top.next++];
                // Names already decided, open in this frame or without a file are passed over,
                // which also keeps a loop of copies from running forever.
                if (!prefabs_.contains(copy) && !refused_.contains(copy) && !openedInFrame(copy) &&
                    hasTemplate(copy))
                    open(copy, path);
                continue;
            }
            // If A copies B and B copies C, the checks run C, B, A. The template stays on opened_
            // during its check, so copyLoop() still sees it.
            check(top);
            closeOpened();
            path.pop_back();
        }
    } catch (...) {
        while (opened_.size() > frame_) closeOpened();
        // frame_ is put back only after the list is cut down, because it marks where this load
        // began.
        frame_ = outerFrame;
        throw;
    }
    frame_ = outerFrame;
}

void SceneLoader::closeOpened() {
    const auto at = openedAt_.find(opened_.back());
    at->second.pop_back();
    // Empty lists must go, since openedInFrame() calls back() on whatever list it finds.
    if (at->second.empty()) openedAt_.erase(at);
    opened_.pop_back();
}

void SceneLoader::open(const std::string& name, std::vector<Opened>& path) {
    const std::string file = templateFile(name);
    try {
        json document = guarded(file, [&] { return ContentFile::read(assetRoot_, file); });
        SceneBuild::topLevel(file, document, "object");
        Opened opened{name, file, std::move(document["object"]), {}};
        collectCopies(opened.root, opened.copies);
        path.push_back(std::move(opened));
    } catch (const LoadError& error) {
        // A broken file is recorded and not added to path, so load() carries on with the template
        // that copies it.
        refused_.emplace(name, error.what());
        return;
    }
    openedAt_[name].push_back(opened_.size());
    opened_.push_back(name);
}

void SceneLoader::check(Opened& opened) {
    // Checked meanwhile, inside the check of a template naming it in a field.
    if (prefabs_.contains(opened.name) || refused_.contains(opened.name)) return;
    // A template copying nothing has nesting 1; one copying templates of nesting 1 and 3 has 4.
    // Copies that are not in prefabs_ add nothing.
    int nesting = 1;
    for (const std::string& copy : opened.copies)
        if (const auto it = prefabs_.find(copy); it != prefabs_.end())
            nesting = std::max(nesting, 1 + it->second->nesting());
    try {
        if (nesting > SceneBuild::kMaxDepth) refuse(opened.file, "-", nestedTooDeep());
        auto made = std::make_shared<Prefab>(opened.name, opened.file, std::move(opened.root), nesting);
        // The entry goes in before the check so that fields can find this template, and comes out
        // again if the check fails. It shares its object with made, so setNamesScene() shows
        // through the map.
        prefabs_.emplace(opened.name, made);
        try {
            guarded(opened.file, [&] {
                if (SceneBuild(engine_, registry_, *this, opened.file).checkTemplate(made->root()))
                    made->setNamesScene();
            });
        } catch (...) {
            prefabs_.erase(opened.name);
            throw;
        }
    } catch (const LoadError& error) {
        refused_.emplace(opened.name, error.what());
    }
}

GameObject& SceneLoader::instantiate(const Prefab& prefab, GameObject* parent) {
    SceneBuild build(engine_, registry_, *this, prefab.file());
    GameObject& root =
        guarded(prefab.file(), [&]() -> GameObject& { return build.buildTemplate(prefab.root(), parent); });
    // Release waits until the whole copy is built; a failure before that drops the held objects
    // with build. It is outside guarded(), so its exceptions are not reworded as errors of the
    // file.
    build.release();
    return root;
}

std::vector<std::string> SceneLoader::checkAll() {
    Remembering remembering(*this);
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
    // A broken build order throws before the loop starts, so it adds no scene and the listed files
    // are still checked. Normalizing turns "scenes/./a.json" into "scenes/a.json", the form the
    // listing uses, so the set below holds that file once.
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
            // "prefabs/enemies/boat.json" becomes the name "enemies/boat", the reverse of
            // templateFile().
            prefab(fs::path(file).lexically_relative("prefabs").replace_extension().generic_string());
        });
    return messages;
}

std::string SceneLoader::spriteProblem(const std::string& sprite) const {
    return pictureCheck_ ? pictureCheck_(sprite) : SpriteFiles::problem(assetRoot_, sprite);
}

}  // namespace engine
