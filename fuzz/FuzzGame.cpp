/*
 * Builds the engine that a fuzz target loads one input into. The sounds are synthesised on the
 * first construction and then shared by every later engine, while the registry, preferences and
 * asset root are set up anew each time.
 */
#include "FuzzGame.h"

#include <fstream>
#include <memory>
#include <nlohmann/json.hpp>
#include <vector>

#include "app/GameComponents.h"
#include "platform/audio/AudioSystem.h"
#include "platform/audio/ClipRecipeBook.h"
#include "platform/core/ClassWideState.h"
#include "platform/prefs/MemoryPrefStore.h"

namespace fuzzing {

namespace {

// Synthesising every shipped sound takes longer than most inputs; it is done once per process.
const std::vector<std::shared_ptr<engine::AudioClip>>& shippedClips() {
    static const auto clips = [] {
        // Read from the shipped assets, not from the directory given to the constructor. If
        // parsing throws, the static stays unset and the next call tries again.
        std::ifstream in(std::filesystem::path(SNIPER_FUZZ_ASSETS) / "audio/clips.json");
        const auto recipes = nlohmann::json::parse(in);
        std::vector<std::shared_ptr<engine::AudioClip>> made;
        for (const auto& [name, recipe] : recipes.items())
            made.push_back(engine::ClipRecipeBook::synthesise(name, recipe));
        return made;
    }();
    return clips;
}

}  // namespace

FuzzGame::FuzzGame(const std::filesystem::path& assets) {
    engine::ClassWideState::resetAll();
    registerGameComponents(engine_.registry());
    auto& audio = engine_.service<engine::AudioSystem>();
    for (const auto& clip : shippedClips()) audio.addClip(clip);
    engine_.setPrefs(std::make_unique<engine::MemoryPrefStore>());
    engine_.setAssets(assets);
}

}  // namespace fuzzing
