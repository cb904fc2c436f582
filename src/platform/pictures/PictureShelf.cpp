/*
 * Looks sprites up by name, loading each on first request and keeping the outcome, good or bad,
 * for the current asset root. A load finds the picture file, decodes it, then applies the optional
 * JSON sidecar beside it. Problems found on the way become text in the entry instead of
 * exceptions: `find` gives null for such a name and `problem` gives the reason. Both go through
 * the same lookup, so they can be called in either order.
 */
#include "platform/pictures/PictureShelf.h"

#include <algorithm>

#include "platform/core/ContentFile.h"
#include "platform/core/Engine.h"
#include "platform/core/SceneLoader.h"
#include "platform/core/SpriteFiles.h"

namespace engine {

namespace {

namespace fs = std::filesystem;
using nlohmann::json;

[[noreturn]] void refuse(const std::string& file, const std::string& field, const std::string& reason) {
    throw LoadError(file + ": " + field + ": " + reason);
}

glm::vec4 fourNumbers(const std::string& file, const char* field, const json& value, const char* meaning) {
    if (!value.is_array() || value.size() != 4 ||
        !std::all_of(value.begin(), value.end(), [](const json& j) { return j.is_number(); }))
        refuse(file, field, std::string("must be four numbers: ") + meaning);
    return {value[0].get<float>(), value[1].get<float>(), value[2].get<float>(), value[3].get<float>()};
}

// "slices": four borders that leave some of the picture to stretch.
glm::vec4 readSlices(const std::string& file, const json& value, const glm::vec2& size) {
    const glm::vec4 slices = fourNumbers(file, "slices", value, "left, top, right, bottom");
    if (glm::any(glm::lessThan(slices, glm::vec4(0.0f))))
        refuse(file, "slices", "borders must not be negative");
    // Borders that just meet are refused too: on a picture 64 wide, 40 and 24 add up to 64 and
    // fail, while 40 and 23 leave one unit to stretch.
    if (slices.x + slices.z >= size.x || slices.y + slices.w >= size.y)
        refuse(file, "slices",
               "borders must leave a middle inside the " + std::to_string(int(size.x)) + "x" +
                   std::to_string(int(size.y)) + " picture");
    return slices;
}

glm::vec4 readColour(const std::string& file, const json& value) {
    const glm::vec4 colour = fourNumbers(file, "surround", value, "red, green, blue, alpha");
    if (glm::any(glm::lessThan(colour, glm::vec4(0.0f))) ||
        glm::any(glm::greaterThan(colour, glm::vec4(1.0f))))
        refuse(file, "surround", "each channel must be within 0..1");
    return colour;
}

void readSidecar(const fs::path& root, const std::string& file, Sprite& sprite) {
    const json document = ContentFile::read(root, file);
    if (!document.is_object()) refuse(file, "-", "must be an object");
    // An unknown key refuses the whole sidecar, so a misspelt field is reported rather than
    // ignored.
    for (const auto& [key, value] : document.items()) {
        if (key == "slices")
            sprite.slices = readSlices(file, value, sprite.picture->size());
        else if (key == "surround")
            sprite.surround = readColour(file, value);
        else
            refuse(file, key, "unknown field");
    }
    // This weighs one field against the other, so it waits until both are read. A surround with
    // alpha 0 passes beside slices.
    if (sprite.sliced() && sprite.surround.a > 0.0f)
        refuse(file, "surround", "a sliced picture fills its rect, so nothing is left to surround");
}

}  // namespace

// The entry owns the sprite, so do not hold the pointer across a change of asset root, which drops
// all the entries.
const Sprite* PictureShelf::find(const std::string& name) { return entry(name).sprite.get(); }

std::string PictureShelf::problem(const std::string& name) { return entry(name).problem; }

const PictureShelf::Entry& PictureShelf::entry(const std::string& name) {
    static const Entry kNoAssets{nullptr, "no asset directory was set"};
    if (!engine_.hasAssets()) return kNoAssets;
    const std::filesystem::path& root = engine_.loader().assetRoot();
    // Names are relative to the root, so nothing loaded under another root may be reused. root_
    // has to be set before `load` runs, because `load` builds its paths from it.
    if (root.native() != root_) {
        entries_.clear();
        root_ = root.native();
    }
    auto it = entries_.find(name);
    // Failed loads are stored as well, so a missing or broken picture is not tried again on every
    // request; it stays failed until the root changes.
    if (it == entries_.end()) it = entries_.emplace(name, load(name)).first;
    return it->second;
}

// The steps build on each other: the name must lead to a file before that file is checked and
// opened, and the picture must be decoded before its sidecar, whose slices are measured against
// its size.
PictureShelf::Entry PictureShelf::load(const std::string& name) const {
    const fs::path root(root_);
    if (std::string missing = SpriteFiles::problem(root, name); !missing.empty()) return {nullptr, missing};
    auto sprite = std::make_unique<Sprite>();
    sprite->file = SpriteFiles::find(root, name);
    if (const std::string why = ContentFile::problem(root, sprite->file); !why.empty())
        return {nullptr, "picture " + sprite->file + " " + why};
    try {
        sprite->picture = PictureFile::open(root / sprite->file, measure_);
    } catch (const PictureError& error) {
        // A PictureError does not say which file it is about, so the name is added here.
        return {nullptr, "picture " + sprite->file + " cannot be decoded: " + error.what()};
    }
    const std::string sidecar = SpriteFiles::sidecar(sprite->file);
    std::error_code error;
    // With the error_code form, a failed check counts as no sidecar. One that exists but is
    // refused fails the whole sprite, though its picture decoded well.
    if (fs::exists(root / sidecar, error)) try {
            readSidecar(root, sidecar, *sprite);
        } catch (const LoadError& refused) {
            return {nullptr, "picture " + sprite->file + ": " + refused.what()};
        }
    return {std::move(sprite), {}};
}

}  // namespace engine
