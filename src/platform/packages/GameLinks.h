#pragma once

#include <filesystem>
#include <string>

namespace engine {

// The addresses the menus open, kept as settings in links.json of the asset directory.
struct GameLinks {
    static constexpr const char* kFile = "links.json";

    std::string privacyPolicyStart;  // the start screen's privacy policy
    std::string privacyPolicy;       // every other screen's
    std::string storeListing;

    // Every address must be one DeviceServices would open; a refusal is a LoadError
    // "links.json: -: -: FIELD: reason".
    static GameLinks load(const std::filesystem::path& assetRoot);
};

}  // namespace engine
