#pragma once

#include <filesystem>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>

#include "platform/audio/AudioClip.h"
#include "platform/core/SceneLoader.h"

namespace engine {

class AudioSystem;

// Synthesises the game's sounds from the small recipes of a JSON file: each clip is a sum of tones
// (sine, square, triangle, noise, or rumble, a low noise) with a decay, and of melodies, rows of notes
// ("A4", "C#5:2", rests "-") of one wave at a beat.
class ClipRecipeBook {
public:
    // Adds every clip of the file to the audio system; throws LoadError naming the file, clip and field.
    static void load(const std::filesystem::path& assetRoot, const std::string& file, AudioSystem& audio);
    // The clip of a recipe, its samples synthesised on first read. Throws LoadError "NAME: -: FIELD: reason"
    // for a recipe outside the limits of a game sound.
    static std::shared_ptr<AudioClip> synthesise(const std::string& name, const nlohmann::json& recipe);
};

}  // namespace engine
