#include "platform/pictures/PictureShelf.h"

#include "platform/core/ContentFile.h"
#include "platform/core/Engine.h"
#include "platform/core/SceneLoader.h"
#include "platform/core/SpriteFiles.h"

namespace engine {

namespace {

namespace fs = std::filesystem;
using nlohmann::json;

// The sidecar's "slices": four borders that leave some of the picture to stretch.
glm::vec4 readSlices(const fs::path& root, const std::string& file, const glm::vec2& size) {
    const json document = ContentFile::read(root, file);
    const auto fail = [&file](const std::string& field, const std::string& reason) -> glm::vec4 {
        throw LoadError(file + ": " + field + ": " + reason);
    };
    if (!document.is_object()) return fail("-", "must be an object");
    for (const auto& [key, value] : document.items())
        if (key != "slices") return fail(key, "unknown field");
    const auto it = document.find("slices");
    if (it == document.end()) return glm::vec4(0.0f);
    if (!it->is_array() || it->size() != 4 ||
        !std::all_of(it->begin(), it->end(), [](const json& j) { return j.is_number(); }))
        return fail("slices", "must be four numbers: left, top, right, bottom");
    const glm::vec4 slices((*it)[0].get<float>(), (*it)[1].get<float>(), (*it)[2].get<float>(),
                           (*it)[3].get<float>());
    if (glm::any(glm::lessThan(slices, glm::vec4(0.0f))))
        return fail("slices", "borders must not be negative");
    if (slices.x + slices.z >= size.x || slices.y + slices.w >= size.y)
        return fail("slices", "borders must leave a middle inside the " + std::to_string(int(size.x)) + "x" +
                                  std::to_string(int(size.y)) + " picture");
    return slices;
}

}  // namespace

const Sprite* PictureShelf::find(const std::string& name) { return entry(name).sprite.get(); }

std::string PictureShelf::problem(const std::string& name) { return entry(name).problem; }

const PictureShelf::Entry& PictureShelf::entry(const std::string& name) {
    static const Entry kNoAssets{nullptr, "no asset directory was set"};
    if (!engine_.hasAssets()) return kNoAssets;
    const std::filesystem::path& root = engine_.loader().assetRoot();
    if (root.native() != root_) {
        entries_.clear();
        root_ = root.native();
    }
    auto it = entries_.find(name);
    if (it == entries_.end()) it = entries_.emplace(name, load(name)).first;
    return it->second;
}

PictureShelf::Entry PictureShelf::load(const std::string& name) const {
    const fs::path root(root_);
    if (std::string missing = SpriteFiles::problem(root, name); !missing.empty()) return {nullptr, missing};
    auto sprite = std::make_unique<Sprite>();
    sprite->file = SpriteFiles::find(root, name);
    if (const std::string why = ContentFile::problem(root, sprite->file); !why.empty())
        return {nullptr, "picture " + sprite->file + " " + why};
    try {
        sprite->picture = PictureFile::open(root / sprite->file);
    } catch (const PictureError& error) {
        return {nullptr, "picture " + sprite->file + " cannot be decoded: " + error.what()};
    }
    const std::string sidecar = SpriteFiles::sidecar(sprite->file);
    std::error_code error;
    if (fs::exists(root / sidecar, error)) try {
            sprite->slices = readSlices(root, sidecar, sprite->picture->size());
        } catch (const LoadError& refused) {
            return {nullptr, std::string("picture borders ") + refused.what()};
        }
    return {std::move(sprite), {}};
}

}  // namespace engine
