#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

#include "Expect.h"
#include "FuzzAssets.h"
#include "FuzzGame.h"
#include "JsonMutator.h"
#include "platform/core/SceneLoader.h"

// A template file, validated as --check does and then copied into the world as the game does: any
// refusal by the validation is fine, but a template it accepts must make a copy.
extern "C" std::size_t LLVMFuzzerCustomMutator(std::uint8_t* data, std::size_t size, std::size_t maxSize,
                                               unsigned seed) {
    return fuzzing::JsonMutator::mutate(data, size, maxSize, seed);
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const fuzzing::FuzzAssets assets({"prefabs", "controllers", "ui"});
    assets.write("prefabs/Fuzz.json", data, size);
    fuzzing::FuzzGame game(assets.root());
    std::shared_ptr<const engine::Prefab> prefab;
    try {
        prefab = game.engine().loader().prefab("Fuzz");
    } catch (const engine::LoadError&) {
        return 0;
    }
    // Only a scene copies a template that names the scene's objects; the scene fuzzer covers those.
    if (prefab->namesScene()) return 0;
    try {
        game.engine().instantiate(prefab);
    } catch (const engine::LoadError& error) {
        fuzzing::expect(false, std::string("a template that passes the check is refused: ") + error.what());
    }
    return 0;
}
