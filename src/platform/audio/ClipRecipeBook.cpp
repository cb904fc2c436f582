#include "platform/audio/ClipRecipeBook.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "platform/audio/AudioSystem.h"
#include "platform/core/ContentFile.h"
#include "platform/core/Limits.h"
#include "platform/core/SceneLoader.h"

namespace engine {

namespace {

// A game sound never needs long; the cap keeps a typo from costing start-up time and memory.
constexpr int kMaxClipSeconds = 30;
constexpr int kMaxBookSeconds = 120;
constexpr std::size_t kMaxTones = 16;
constexpr std::size_t kMaxClips = 1024;

const Limits kTime = within(0.0, kMaxClipSeconds);
const Limits kFrequency = within(0.0, AudioClip::kSampleRate / 2.0);  // above it a tone aliases
const Limits kVolume = within(0.0, 1.0);
const Limits kDecay = atLeast(0.0);

struct Tone {
    std::string wave = "sine";
    double frequency = 440.0;
    double start = 0.0;
    double seconds = 0.1;
    double volume = 0.5;
    double decay = 0.0;
};

[[noreturn]] void refuse(const std::string& clip, const std::string& field, const std::string& reason) {
    throw LoadError(clip + ": -: " + field + ": " + reason);
}

double number(const nlohmann::json& node, const char* key, double fallback, const Limits& limits,
              const std::string& clip, const std::string& where) {
    const auto it = node.find(key);
    if (it == node.end()) return fallback;
    if (!it->is_number()) refuse(clip, where + key, "expected a number");
    const double value = it->get<double>();
    if (!std::isfinite(value)) refuse(clip, where + key, "must be a finite number");
    if (!limits.admits(value)) refuse(clip, where + key, limits.describe());
    return value;
}

Tone readTone(const nlohmann::json& node, const std::string& clip, const std::string& where) {
    if (!node.is_object()) refuse(clip, where, "expected an object");
    for (const auto& [key, value] : node.items())
        if (key != "wave" && key != "frequency" && key != "start" && key != "seconds" && key != "volume" &&
            key != "decay")
            refuse(clip, where + key, "unknown key");
    Tone tone;
    if (const auto wave = node.find("wave"); wave != node.end()) {
        if (!wave->is_string()) refuse(clip, where + "wave", "expected a string");
        tone.wave = wave->get<std::string>();
        if (tone.wave != "sine" && tone.wave != "square" && tone.wave != "noise")
            refuse(clip, where + "wave", "unknown wave \"" + tone.wave + "\"");
    }
    tone.frequency = number(node, "frequency", tone.frequency, kFrequency, clip, where);
    tone.start = number(node, "start", tone.start, kTime, clip, where);
    tone.seconds = number(node, "seconds", tone.seconds, kTime, clip, where);
    tone.volume = number(node, "volume", tone.volume, kVolume, clip, where);
    tone.decay = number(node, "decay", tone.decay, kDecay, clip, where);
    if (tone.start + tone.seconds > kMaxClipSeconds)
        refuse(clip, where + "seconds", "the tone would end after " + std::to_string(kMaxClipSeconds) + " s");
    return tone;
}

std::vector<Tone> readTones(const std::string& name, const nlohmann::json& recipe) {
    if (!recipe.is_object()) refuse(name, "-", "expected an object with an array of tones");
    for (const auto& [key, value] : recipe.items())
        if (key != "tones") refuse(name, key, "unknown key");
    const auto list = recipe.find("tones");
    if (list == recipe.end() || !list->is_array()) refuse(name, "tones", "expected an array of tones");
    if (list->empty() || list->size() > kMaxTones)
        refuse(name, "tones", "a clip needs 1 to " + std::to_string(kMaxTones) + " tones");
    std::vector<Tone> tones;
    for (std::size_t i = 0; i < list->size(); ++i)
        tones.push_back(readTone((*list)[i], name, "tones[" + std::to_string(i) + "]."));
    return tones;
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
    std::vector<Tone> tones = readTones(name, recipe);
    double length = 0.0;
    for (const Tone& tone : tones) length = std::max(length, tone.start + tone.seconds);
    const auto count = static_cast<std::size_t>(length * AudioClip::kSampleRate);
    return std::make_shared<AudioClip>(name, count, [count, tones = std::move(tones)] {
        std::vector<float> samples(count, 0.0f);
        for (const Tone& tone : tones) mix(tone, samples);
        for (float& s : samples) s = std::clamp(s, -1.0f, 1.0f);
        return samples;
    });
}

void ClipRecipeBook::load(const std::filesystem::path& assetRoot, const std::string& file,
                          AudioSystem& audio) {
    const nlohmann::json root = ContentFile::read(assetRoot, file);
    if (!root.is_object()) throw LoadError(file + ": -: -: -: not a JSON object of clip recipes");
    if (root.size() > kMaxClips)
        throw LoadError(file + ": -: -: -: more than " + std::to_string(kMaxClips) + " clips");
    double total = 0.0;
    for (const auto& [name, recipe] : root.items()) {
        try {
            auto clip = synthesise(name, recipe);
            total += clip->length();
            if (total > kMaxBookSeconds)
                refuse(name, "-",
                       "the clips together last more than " + std::to_string(kMaxBookSeconds) + " s");
            audio.addClip(std::move(clip));
        } catch (const LoadError& error) {
            throw LoadError(file + ": " + error.what());
        }
    }
}

}  // namespace engine
