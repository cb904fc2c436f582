#include "platform/audio/ClipRecipeBook.h"

#include <cmath>
#include <fstream>
#include <numbers>

#include "platform/audio/AudioSystem.h"
#include "platform/core/SceneLoader.h"

namespace engine {

namespace {

struct Tone {
    std::string wave = "sine";
    double frequency = 440.0;
    double start = 0.0;
    double seconds = 0.1;
    double volume = 0.5;
    double decay = 0.0;
};

class RecipeError : public std::runtime_error {
public:
    RecipeError(std::string where, const std::string& reason)
        : std::runtime_error(reason), field(std::move(where)) {}
    std::string field;
};

double number(const nlohmann::json& node, const char* key, double fallback, const std::string& where) {
    if (!node.contains(key)) return fallback;
    if (!node[key].is_number()) throw RecipeError(where + key, "expected a number");
    const double value = node[key].get<double>();
    if (value < 0.0 || !std::isfinite(value)) throw RecipeError(where + key, "must not be negative");
    return value;
}

Tone readTone(const nlohmann::json& node, const std::string& where) {
    if (!node.is_object()) throw RecipeError(where, "expected an object");
    for (const auto& [key, value] : node.items())
        if (key != "wave" && key != "frequency" && key != "start" && key != "seconds" && key != "volume" &&
            key != "decay")
            throw RecipeError(where + key, "unknown key");
    Tone tone;
    if (node.contains("wave")) {
        if (!node["wave"].is_string()) throw RecipeError(where + "wave", "expected a string");
        tone.wave = node["wave"].get<std::string>();
        if (tone.wave != "sine" && tone.wave != "square" && tone.wave != "noise")
            throw RecipeError(where + "wave", "unknown wave \"" + tone.wave + "\"");
    }
    tone.frequency = number(node, "frequency", tone.frequency, where);
    tone.start = number(node, "start", tone.start, where);
    tone.seconds = number(node, "seconds", tone.seconds, where);
    tone.volume = number(node, "volume", tone.volume, where);
    tone.decay = number(node, "decay", tone.decay, where);
    return tone;
}

double waveAt(const Tone& tone, double t, std::uint32_t& noise) {
    const double phase = std::fmod(t * tone.frequency, 1.0);
    if (tone.wave == "square") return phase < 0.5 ? 1.0 : -1.0;
    if (tone.wave == "noise") {
        noise = noise * 1664525u + 1013904223u;
        return static_cast<double>(noise >> 8) / static_cast<double>(1u << 23) - 1.0;
    }
    return std::sin(2.0 * std::numbers::pi * phase);
}

void mix(const Tone& tone, std::vector<float>& samples) {
    const auto first = static_cast<std::size_t>(tone.start * AudioClip::kSampleRate);
    const auto count = static_cast<std::size_t>(tone.seconds * AudioClip::kSampleRate);
    std::uint32_t noise = 22222u;
    for (std::size_t i = 0; i < count && first + i < samples.size(); ++i) {
        const double t = static_cast<double>(i) / AudioClip::kSampleRate;
        const double envelope = tone.volume * std::exp(-tone.decay * t);
        samples[first + i] += static_cast<float>(envelope * waveAt(tone, t, noise));
    }
}

}  // namespace

std::shared_ptr<AudioClip> ClipRecipeBook::synthesise(const std::string& name, const nlohmann::json& recipe) {
    if (!recipe.is_object() || !recipe.contains("tones") || !recipe["tones"].is_array())
        throw RecipeError("tones", "expected an array of tones");
    std::vector<Tone> tones;
    double length = 0.0;
    for (std::size_t i = 0; i < recipe["tones"].size(); ++i) {
        tones.push_back(readTone(recipe["tones"][i], "tones[" + std::to_string(i) + "]."));
        length = std::max(length, tones.back().start + tones.back().seconds);
    }
    std::vector<float> samples(static_cast<std::size_t>(length * AudioClip::kSampleRate), 0.0f);
    for (const Tone& tone : tones) mix(tone, samples);
    for (float& s : samples) s = std::clamp(s, -1.0f, 1.0f);
    return std::make_shared<AudioClip>(name, std::move(samples));
}

void ClipRecipeBook::load(const std::filesystem::path& assetRoot, const std::string& file,
                          AudioSystem& audio) {
    std::ifstream in(assetRoot / file);
    if (!in) throw LoadError(file + ": -: -: -: cannot be read");
    nlohmann::json root = nlohmann::json::parse(in, nullptr, false);
    if (root.is_discarded() || !root.is_object())
        throw LoadError(file + ": -: -: -: not a JSON object of clip recipes");
    for (const auto& [name, recipe] : root.items()) {
        try {
            audio.addClip(synthesise(name, recipe));
        } catch (const RecipeError& error) {
            throw LoadError(file + ": " + name + ": -: " + error.field + ": " + error.what());
        }
    }
}

}  // namespace engine
