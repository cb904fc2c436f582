/*
 * Looks up sprite pictures by name in an asset directory's folder on disk. The find and problem
 * methods both build on present, which lists the files a name matches, so they agree: a name is
 * good when exactly one file matches. The names method walks the folder itself and applies the
 * same extension and name checks.
 */
#include "platform/core/SpriteFiles.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <system_error>

namespace engine {

namespace {

namespace fs = std::filesystem;

constexpr std::array<const char*, 2> kExtensions{".svg", ".png"};

bool plainName(const std::string& name) {
    // The parameter is unsigned char because isalnum is undefined for negative values; dots and
    // slashes fail the test, so a name like ../coin matches no file.
    return !name.empty() && std::all_of(name.begin(), name.end(), [](unsigned char c) {
        return std::isalnum(c) || c == '_' || c == '-';
    });
}

std::vector<std::string> present(const fs::path& root, const std::string& name) {
    std::vector<std::string> found;
    if (!plainName(name)) return found;
    for (const char* extension : kExtensions) {
        const std::string file = std::string(SpriteFiles::kFolder) + "/" + name + extension;
        std::error_code error;
        if (fs::exists(root / file, error)) found.push_back(file);
    }
    return found;
}

}  // namespace

std::string SpriteFiles::find(const fs::path& root, const std::string& name) {
    const std::vector<std::string> found = present(root, name);
    return found.size() == 1 ? found.front() : std::string();
}

std::string SpriteFiles::problem(const fs::path& root, const std::string& name) {
    const std::vector<std::string> found = present(root, name);
    if (found.size() > 1) return "sprite '" + name + "' is both " + found[0] + " and " + found[1];
    if (!found.empty()) return {};
    const std::string base = std::string(kFolder) + "/" + name;
    return "unknown sprite '" + name + "': there is no " + base + ".svg or " + base + ".png";
}

std::vector<std::string> SpriteFiles::names(const fs::path& root) {
    std::vector<std::string> names;
    std::error_code error;
    // A missing folder sets the error and gives an empty list.
    for (fs::directory_iterator it(root / kFolder, error), end; !error && it != end; it.increment(error)) {
        const fs::path& path = it->path();
        const std::string extension = path.extension().string();
        if (std::find(kExtensions.begin(), kExtensions.end(), extension) == kExtensions.end()) continue;
        if (plainName(path.stem().string())) names.push_back(path.stem().string());
    }
    std::sort(names.begin(), names.end());
    // Sorting has put equal names side by side, so coin.svg and coin.png leave one coin, although
    // find answers empty for it.
    names.erase(std::unique(names.begin(), names.end()), names.end());
    return names;
}

std::string SpriteFiles::sidecar(const std::string& picture) {
    return fs::path(picture).replace_extension(".json").generic_string();
}

}  // namespace engine
