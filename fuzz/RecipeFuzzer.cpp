/*
 * Feeds fuzzed bytes to the clip recipe loader and checks the sounds it accepts. Each input is
 * written to the temporary asset directory, loaded into a new engine's audio system, and, unless
 * it is refused, parsed a second time to learn which clips should now exist.
 */
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <nlohmann/json.hpp>
#include <string>

#include "Expect.h"
#include "FuzzAssets.h"
#include "JsonMutator.h"
#include "platform/audio/AudioSystem.h"
#include "platform/audio/ClipRecipeBook.h"
#include "platform/core/Engine.h"

// A sound recipe file. A refusal is fine; a file that loads must give every clip it names, each
// made of finite samples within the mixer's range.
namespace {

constexpr const char* kRecipes = "audio/clips.json";

// Call it only after a successful load, as it treats every top-level key as the name of a clip.
void expectPlayable(const engine::AudioSystem& audio, const std::uint8_t* data, std::size_t size) {
    const auto recipes = nlohmann::json::parse(data, data + size, nullptr, false);
    for (const auto& [name, recipe] : recipes.items()) {
        const auto clip = audio.clip(name);
        // A missing clip aborts here, so the loop below never dereferences null.
        fuzzing::expect(clip != nullptr, "a clip of the file is missing: " + name);
        for (const float sample : clip->samples())
            fuzzing::expect(std::isfinite(sample) && std::abs(sample) <= 1.0f,
                            "a sample of " + name + " is outside [-1, 1]");
    }
}

}  // namespace

extern "C" std::size_t LLVMFuzzerCustomMutator(std::uint8_t* data, std::size_t size, std::size_t maxSize,
                                               unsigned seed) {
    return fuzzing::JsonMutator::mutate(data, size, maxSize, seed);
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    // Lives for the whole process; only the recipe file is rewritten for each input.
    static const fuzzing::FuzzAssets assets;
    assets.write(kRecipes, data, size);
    // No game components are registered, since recipes need only the audio system.
    engine::Engine engine;
    auto& audio = engine.service<engine::AudioSystem>();
    try {
        engine::ClipRecipeBook::load(assets.root(), kRecipes, audio);
    } catch (const engine::LoadError&) {
        return 0;
    }
    expectPlayable(audio, data, size);
    return 0;
}
