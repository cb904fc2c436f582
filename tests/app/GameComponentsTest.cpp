/*
 * Checks component registration against the source tree. One side reads the headers of a folder as
 * text and collects the names in their SNIPER_COMPONENT lines; the other runs a registration
 * function on an empty registry and asks it for its names. The area table pairs folders with
 * functions, the first test compares the two sides per area, and the second compares the whole
 * game with the union of the areas and looks for folders the table lacks.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <regex>
#include <set>
#include <string>
#include <vector>

#include "app/GameComponents.h"
#include "camera/CameraComponents.h"
#include "combat/CombatComponents.h"
#include "level/LevelComponents.h"
#include "menus/MenuComponents.h"
#include "missions/MissionComponents.h"
#include "platform/animation/AnimationComponents.h"
#include "platform/audio/AudioComponents.h"
#include "platform/core/ComponentRegistry.h"
#include "platform/navigation/NavigationComponents.h"
#include "platform/packages/PackageComponents.h"
#include "platform/particles/ParticleComponents.h"
#include "platform/physics/PhysicsComponents.h"
#include "platform/render/RenderComponents.h"
#include "platform/ui/UiComponents.h"
#include "profile/ProfileComponents.h"

namespace {

namespace fs = std::filesystem;

// The sources are found relative to the assets path compiled into the test, so the test needs the
// source tree beside the assets when it runs.
const fs::path kSources = fs::path(SNIPER_TEST_ASSETS) / ".." / "src";

// The component names the headers of one folder declare.
std::set<std::string> declaredIn(const std::string& folder) {
    std::set<std::string> names;
    // Anchored to the start of the line, so a commented-out declaration or the macro's own #define
    // does not count. A line "    SNIPER_COMPONENT(Button)" yields "Button" as group 1.
    const std::regex declaration(R"(^\s*SNIPER_COMPONENT\((\w+)\))");
    // Looks at the folder itself and not below it, so a nested folder needs an area of its own. A
    // folder that does not exist makes the iterator throw.
    for (const auto& entry : fs::directory_iterator(kSources / folder)) {
        if (entry.path().extension() != ".h") continue;
        std::ifstream in(entry.path());
        std::smatch m;
        for (std::string line; std::getline(in, line);)
            if (std::regex_search(line, m, declaration)) names.insert(m[1].str());
    }
    return names;
}

// Starts from a new registry on each call, so names from one area cannot leak into the next.
// Returning a set makes the order of registration irrelevant to the comparison.
std::set<std::string> registeredBy(void (*registerArea)(engine::ComponentRegistry&)) {
    engine::ComponentRegistry registry;
    registerArea(registry);
    const std::vector<std::string> names = registry.names();
    return {names.begin(), names.end()};
}

struct Area {
    std::string folder;
    void (*registerArea)(engine::ComponentRegistry&);
    std::set<std::string> madeOnlyByCode;  // components no scene names
};

const std::vector<Area> kAreas = {
    {"platform/animation", engine::registerAnimationComponents, {}},
    {"platform/audio", engine::registerAudioComponents, {}},
    {"platform/physics", engine::registerPhysicsComponents, {}},
    {"platform/navigation", engine::registerNavigationComponents, {}},
    {"platform/render", engine::registerRenderComponents, {"ModelRenderer"}},
    {"platform/particles", engine::registerParticleComponents, {}},
    {"platform/ui", engine::registerUiComponents, {}},
    {"platform/packages", engine::registerPackageComponents, {}},
    {"profile", registerProfileComponents, {}},
    {"missions", registerMissionComponents, {}},
    {"level", registerLevelComponents, {}},
    {"combat", registerCombatComponents, {}},
    {"camera", registerCameraComponents, {}},
    {"menus", registerMenuComponents, {}},
};

TEST(GameComponentsTest, EachAreaRegistersExactlyTheComponentsOfItsOwnFolder) {
    for (const Area& area : kAreas) {
        std::set<std::string> expected = declaredIn(area.folder);
        // Without this, a folder where no declaration is found would match a function that
        // registers nothing, and the area would pass unchecked.
        ASSERT_FALSE(expected.empty()) << area.folder;
        // erase() returns 1 just when the name was declared, so an exception whose component has
        // been renamed or removed fails here. Once erased, the name must also be absent from the
        // registry for the sets to be equal.
        for (const std::string& name : area.madeOnlyByCode) ASSERT_EQ(expected.erase(name), 1u) << name;
        EXPECT_EQ(registeredBy(area.registerArea), expected) << area.folder;
    }
}

TEST(GameComponentsTest, TheGameRegistersEveryAreaAndEveryFolderWithComponentsIsAnArea) {
    std::set<std::string> expected, areaFolders;
    for (const Area& area : kAreas) {
        areaFolders.insert(area.folder);
        for (const std::string& name : registeredBy(area.registerArea)) expected.insert(name);
    }
    EXPECT_EQ(registeredBy(registerGameComponents), expected);
    for (const auto& entry : fs::recursive_directory_iterator(kSources)) {
        if (!entry.is_directory()) continue;
        // generic_string() uses forward slashes on every platform, which is how the area table
        // spells its folders.
        const std::string folder = fs::relative(entry.path(), kSources).generic_string();
        if (!declaredIn(folder).empty()) {
            EXPECT_TRUE(areaFolders.count(folder)) << folder << " has no area";
        }
    }
}

}  // namespace
