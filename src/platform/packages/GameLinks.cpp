/*
 * Reads the menu addresses from the settings file and accepts them only as a complete, valid set.
 * Unknown keys are refused first, then each expected field is checked for presence, type and an
 * address that DeviceServices accepts. The first problem throws, so a caller never receives partly
 * filled links.
 */
#include "platform/packages/GameLinks.h"

#include <array>
#include <utility>

#include "platform/core/ContentFile.h"
#include "platform/core/SceneBuild.h"
#include "platform/core/SceneLoader.h"
#include "platform/packages/DeviceServices.h"

namespace engine {

namespace {

// Being marked as never returning lets the checks below go straight on to use the value they
// tested.
[[noreturn]] void refuse(const std::string& field, const std::string& reason) {
    throw LoadError(SceneBuild::message(GameLinks::kFile, "-", "-", field, reason));
}

}  // namespace

GameLinks GameLinks::load(const std::filesystem::path& assetRoot) {
    const nlohmann::json root = ContentFile::read(assetRoot, kFile);
    if (!root.is_object()) refuse("-", "expected an object of addresses");
    GameLinks links;
    // The targets point into the local links, so filling the table's fields fills the result.
    const std::array<std::pair<const char*, std::string*>, 3> fields{{
        {"privacyPolicyStart", &links.privacyPolicyStart},
        {"privacyPolicy", &links.privacyPolicy},
        {"storeListing", &links.storeListing},
    }};
    // Runs before the search for missing fields, so a misspelt key is reported by its own name.
    for (const auto& [key, value] : root.items()) {
        bool knownKey = false;
        for (const auto& [name, target] : fields) knownKey = knownKey || key == name;
        if (!knownKey) refuse(key, "unknown key");
    }
    for (const auto& [name, target] : fields) {
        const auto it = root.find(name);
        if (it == root.end()) refuse(name, "missing");
        if (!it->is_string()) refuse(name, "expected a string");
        *target = it->get<std::string>();
        if (const std::string problem = DeviceServices::urlProblem(*target); !problem.empty())
            refuse(name, "the address " + problem);
    }
    return links;
}

}  // namespace engine
