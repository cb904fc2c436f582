#include <cstddef>
#include <cstdint>
#include <string>

#include "Expect.h"
#include "FuzzAssets.h"
#include "FuzzGame.h"
#include "JsonMutator.h"
#include "platform/core/SceneLoader.h"

// A scene file, checked as --check does, then, when the check passes, loaded as the game does. The
// load builds the same way the check did, so a refused scene has nothing more to show; a scene that
// passes the check must load.
namespace {

constexpr const char* kScene = "scenes/fuzz.json";

bool passesCheck(fuzzing::FuzzGame& checker) {
    const bool passed = checker.engine().loader().checkAll().empty();
    // Checked builds are destroyed unreleased; a frame frees them.
    checker.engine().step(0.0f);
    return passed;
}

}  // namespace

extern "C" std::size_t LLVMFuzzerCustomMutator(std::uint8_t* data, std::size_t size, std::size_t maxSize,
                                               unsigned seed) {
    return fuzzing::JsonMutator::mutate(data, size, maxSize, seed);
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const fuzzing::FuzzAssets assets({"prefabs", "controllers", "ui"});
    assets.write(kScene, data, size);
    // The checker keeps the shipped templates it has validated, as --check does across files.
    static fuzzing::FuzzGame checker(assets.root());
    if (!passesCheck(checker)) return 0;
    fuzzing::FuzzGame game(assets.root());
    try {
        game.engine().loader().loadScene(kScene);
    } catch (const engine::LoadError& error) {
        fuzzing::expect(false, std::string("a scene that passes the check is refused: ") + error.what());
    }
    return 0;
}
