#pragma once

#include <filesystem>
#include <string>
#include <vector>

namespace engine {

// The sprites of an asset directory are the pictures in its ui/ folder: NAME.svg or NAME.png,
// optionally with a NAME.json beside it. Names are plain words, so none reaches outside the folder.
class SpriteFiles {
public:
    static constexpr const char* kFolder = "ui";

    // The picture's path relative to the asset directory ("ui/coin.svg"), or empty when
    // the name is no picture's.
    static std::string find(const std::filesystem::path& root, const std::string& name);
    // Why `name` names no picture, or empty when it names one.
    static std::string problem(const std::filesystem::path& root, const std::string& name);
    // Every sprite name the folder holds, sorted.
    static std::vector<std::string> names(const std::filesystem::path& root);
    // The sidecar of a picture file ("ui/panel.svg" -> "ui/panel.json").
    static std::string sidecar(const std::string& picture);
};

}  // namespace engine
