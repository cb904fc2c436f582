/*
 * Turns JSON recipes into audio clips in two stages. synthesise first checks the whole recipe
 * through readTones, which flattens single tones and melody notes into one list of Tone, so a bad
 * recipe throws at load. The clip it returns carries that list in a function that renders the
 * samples later, adding each tone into one buffer with its wave, decay and ramp. load runs this
 * for every entry of a file, keeps a running total of seconds and hands each clip to AudioSystem.
 */
#include "platform/audio/ClipRecipeBook.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <optional>
#include <utility>

#include "platform/audio/AudioSystem.h"
#include "platform/core/ContentFile.h"
#include "platform/core/Limits.h"
#include "platform/core/SceneLoader.h"

namespace engine {

namespace {

// A game sound never needs long; the cap keeps a typo from costing start-up time and memory.
constexpr int kMaxClipSeconds = 30;
// Limits the summed length of all clips in one file, while kMaxClipSeconds limits each clip by
// itself.
constexpr int kMaxBookSeconds = 120;
constexpr std::size_t kMaxTones = 16;
constexpr std::size_t kMaxClips = 1024;
constexpr std::size_t kMaxMelodies = 8;
constexpr std::size_t kMaxNotes = 256;
constexpr int kMaxNoteBeats = 16;
// A note's edges are ramped, so a tune of short notes does not click at every change.
constexpr double kAttackSeconds = 0.01;
constexpr double kReleaseSeconds = 0.03;

const Limits kTime = within(0.0, kMaxClipSeconds);
const Limits kFrequency = within(0.0, AudioClip::kSampleRate / 2.0);  // above it a tone aliases
const Limits kVolume = within(0.0, 1.0);
const Limits kDecay = atLeast(0.0);
const Limits kBeat = within(0.05, 4.0);

struct Tone {
    std::string wave = "sine";
    double frequency = 440.0;
    double start = 0.0;
    double seconds = 0.1;
    double volume = 0.5;
    double decay = 0.0;
    bool ramped = false;  // a note of a melody
};

bool knownWave(const std::string& wave) {
    return wave == "sine" || wave == "square" || wave == "triangle" || wave == "noise" || wave == "rumble";
}

// Being noreturn, it lets callers use a value right after the check that would have refused it.
[[noreturn]] void refuse(const std::string& clip, const std::string& field, const std::string& reason) {
    throw LoadError(clip + ": -: " + field + ": " + reason);
}

// A missing key gives the fallback without a range check. where is the path up to the key, so
// "tones[2]." and "volume" are reported as "tones[2].volume".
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
    // Unknown keys are refused because a misspelt one would otherwise leave its default in place
    // unnoticed.
    for (const auto& [key, value] : node.items())
        if (key != "wave" && key != "frequency" && key != "start" && key != "seconds" && key != "volume" &&
            key != "decay")
            refuse(clip, where + key, "unknown key");
    Tone tone;
    if (const auto wave = node.find("wave"); wave != node.end()) {
        if (!wave->is_string()) refuse(clip, where + "wave", "expected a string");
        tone.wave = wave->get<std::string>();
        if (!knownWave(tone.wave)) refuse(clip, where + "wave", "unknown wave \"" + tone.wave + "\"");
    }
    tone.frequency = number(node, "frequency", tone.frequency, kFrequency, clip, where);
    tone.start = number(node, "start", tone.start, kTime, clip, where);
    tone.seconds = number(node, "seconds", tone.seconds, kTime, clip, where);
    tone.volume = number(node, "volume", tone.volume, kVolume, clip, where);
    tone.decay = number(node, "decay", tone.decay, kDecay, clip, where);
    // start and seconds each pass the 30 s limit alone, so their sum needs its own check: 20 + 15
    // would end at 35 s.
    if (tone.start + tone.seconds > kMaxClipSeconds)
        refuse(clip, where + "seconds", "the tone would end after " + std::to_string(kMaxClipSeconds) + " s");
    return tone;
}

// "A4", "C#5", "Eb3", a rest "-", each with an optional ":BEATS"; the pitch in hertz (0 for a rest).
std::optional<std::pair<double, int>> readNote(const std::string& text) {
    const std::size_t colon = text.find(':');
    // Without a colon the position is npos, and substr then takes the whole text as the pitch.
    const std::string pitch = text.substr(0, colon);
    int beats = 1;
    if (colon != std::string::npos) {
        const std::string count = text.substr(colon + 1);
        // One or two digits and nothing else, so stoi below can neither throw nor overflow.
        if (count.empty() || count.size() > 2 || count.find_first_not_of("0123456789") != std::string::npos)
            return std::nullopt;
        beats = std::stoi(count);
        if (beats < 1 || beats > kMaxNoteBeats) return std::nullopt;
    }
    if (pitch == "-") return std::pair{0.0, beats};
    static const std::string kLetters = "CDEFGAB";
    static constexpr int kSemitones[] = {0, 2, 4, 5, 7, 9, 11};
    if (pitch.size() < 2 || pitch.size() > 3 || kLetters.find(pitch[0]) == std::string::npos)
        return std::nullopt;
    // Semitones above C in the same octave. An accidental may step outside 0..11: "Cb4" gives -1,
    // which comes out as the pitch of B3.
    int semitone = kSemitones[kLetters.find(pitch[0])];
    std::size_t at = 1;
    if (pitch.size() == 3) {
        if (pitch[1] == '#')
            semitone += 1;
        else if (pitch[1] == 'b')
            semitone -= 1;
        else
            return std::nullopt;
        at = 2;
    }
    if (pitch[at] < '0' || pitch[at] > '8') return std::nullopt;
    const int octave = pitch[at] - '0';
    // Octaves start at C and A lies 9 semitones above it, hence the -9. "C5" gives 12 + 0 - 9 = 3,
    // about 523.25 Hz; "Eb3" gives -12 + 3 - 9 = -18, about 155.56 Hz.
    const int fromA4 = (octave - 4) * 12 + semitone - 9;
    return std::pair{440.0 * std::pow(2.0, fromA4 / 12.0), beats};
}

// A melody is a row of notes of one wave, each lasting its beats and sounding with the tone's decay.
void readMelody(const nlohmann::json& node, const std::string& clip, const std::string& where,
                std::vector<Tone>& tones) {
    if (!node.is_object()) refuse(clip, where, "expected an object");
    for (const auto& [key, value] : node.items())
        if (key != "wave" && key != "start" && key != "beat" && key != "volume" && key != "decay" &&
            key != "notes")
            refuse(clip, where + key, "unknown key");
    // The keys a melody shares with a tone are copied into an object of their own and read by
    // readTone, so both get the same checks and defaults. Frequency, start and length keep
    // readTone's defaults here and are replaced for each note below.
    nlohmann::json shape = nlohmann::json::object();
    for (const char* key : {"wave", "volume", "decay"})
        if (node.contains(key)) shape[key] = node[key];
    Tone voice = readTone(shape, clip, where);
    double at = number(node, "start", 0.0, kTime, clip, where);
    const double beat = number(node, "beat", 0.25, kBeat, clip, where);
    const auto notes = node.find("notes");
    if (notes == node.end() || !notes->is_array())
        refuse(clip, where + "notes", "expected an array of notes");
    if (notes->empty() || notes->size() > kMaxNotes)
        refuse(clip, where + "notes", "a melody needs 1 to " + std::to_string(kMaxNotes) + " notes");
    for (std::size_t i = 0; i < notes->size(); ++i) {
        const std::string field = where + "notes[" + std::to_string(i) + "]";
        const auto& item = (*notes)[i];
        const auto note = item.is_string() ? readNote(item.get<std::string>()) : std::nullopt;
        if (!note) refuse(clip, field, "expected a note such as \"A4\", \"C#5:2\" or a rest \"-\"");
        // With a beat of 0.25, "C#5:2" lasts 0.5 s.
        const double seconds = beat * note->second;
        if (at + seconds > kMaxClipSeconds)
            refuse(clip, field, "the melody would end after " + std::to_string(kMaxClipSeconds) + " s");
        // A rest adds no tone but still moves the time on. A rest at the end therefore does not
        // lengthen the clip, whose length is taken from its tones.
        if (note->first > 0.0) {
            Tone tone = voice;
            tone.frequency = note->first;
            tone.start = at;
            tone.seconds = seconds;
            tone.ramped = true;
            tones.push_back(tone);
        }
        at += seconds;
    }
}

std::vector<Tone> readTones(const std::string& name, const nlohmann::json& recipe) {
    if (!recipe.is_object()) refuse(name, "-", "expected an object with an array of tones");
    for (const auto& [key, value] : recipe.items())
        if (key != "tones" && key != "melodies") refuse(name, key, "unknown key");
    std::vector<Tone> tones;
    const auto list = recipe.find("tones");
    const auto melodies = recipe.find("melodies");
    // Melodies alone are enough, but a recipe with neither key also enters here and is refused for
    // its missing tones.
    if (list != recipe.end() || melodies == recipe.end()) {
        if (list == recipe.end() || !list->is_array()) refuse(name, "tones", "expected an array of tones");
        if (list->empty() || list->size() > kMaxTones)
            refuse(name, "tones", "a clip needs 1 to " + std::to_string(kMaxTones) + " tones");
        for (std::size_t i = 0; i < list->size(); ++i)
            tones.push_back(readTone((*list)[i], name, "tones[" + std::to_string(i) + "]."));
    }
    if (melodies == recipe.end()) return tones;
    if (!melodies->is_array() || melodies->empty() || melodies->size() > kMaxMelodies)
        refuse(name, "melodies", "expected an array of 1 to " + std::to_string(kMaxMelodies) + " melodies");
    for (std::size_t i = 0; i < melodies->size(); ++i)
        readMelody((*melodies)[i], name, "melodies[" + std::to_string(i) + "].", tones);
    return tones;
}

// What a noise or rumble tone carries from sample to sample. mix makes a fresh one for each tone,
// so a recipe gives the same samples every time it is rendered.
struct WaveState {
    std::uint32_t noise = 22222u;
    double rumble = 0.0;
};

// Steps a linear congruential generator that relies on unsigned wrap-around at 32 bits. The top 24
// bits divided by 2^23 lie in 0 up to just under 2, so the result lies in -1 up to just under 1.
double whiteNoise(std::uint32_t& noise) {
    noise = noise * 1664525u + 1013904223u;
    return static_cast<double>(noise >> 8) / static_cast<double>(1u << 23) - 1.0;
}

// Rumble is noise through a one-pole low-pass at the tone's frequency: distant traffic, wind.
double waveAt(const Tone& tone, double t, WaveState& state) {
    const double phase = std::fmod(t * tone.frequency, 1.0);
    if (tone.wave == "square") return phase < 0.5 ? 1.0 : -1.0;
    // Runs from -1 at phase 0 through 0 at 0.25 to 1 at 0.5, and back down.
    if (tone.wave == "triangle") return 1.0 - 4.0 * std::fabs(phase - 0.5);
    if (tone.wave == "noise") return whiteNoise(state.noise);
    if (tone.wave == "rumble") {
        // The share of the gap to the new noise value closed in one sample. It grows with the
        // frequency; at 0 Hz it is 0 and the rumble stays silent.
        const double pull = 1.0 - std::exp(-2.0 * std::numbers::pi * tone.frequency / AudioClip::kSampleRate);
        state.rumble += pull * (whiteNoise(state.noise) - state.rumble);
        // Filtering leaves the noise much quieter, so it is raised fourfold and its peaks are cut
        // at the limits.
        return std::clamp(state.rumble * 4.0, -1.0, 1.0);
    }
    // Sine is the one wave left, since readTone refuses names outside knownWave.
    return std::sin(2.0 * std::numbers::pi * phase);
}

// Rises over the first 0.01 s and falls over the last 0.03 s. In a 0.5 s note the factor is 0.5 at
// 0.005 s and again at 0.485 s. The shortest note, one beat of 0.05 s, still reaches 1 because the
// two ramps take 0.04 s together.
double ramp(const Tone& tone, double t) {
    if (!tone.ramped) return 1.0;
    return std::clamp(std::min(t / kAttackSeconds, (tone.seconds - t) / kReleaseSeconds), 0.0, 1.0);
}

void mix(const Tone& tone, std::vector<float>& samples) {
    const auto first = static_cast<std::size_t>(tone.start * AudioClip::kSampleRate);
    const auto count = static_cast<std::size_t>(tone.seconds * AudioClip::kSampleRate);
    WaveState state;
    // Start and length are cut to whole samples separately from the clip's size, so the second
    // condition keeps rounding from writing past the end.
    for (std::size_t i = 0; i < count && first + i < samples.size(); ++i) {
        const double t = static_cast<double>(i) / AudioClip::kSampleRate;
        // Time counts from the tone's own start, so the decay does not depend on where the tone
        // lies in the clip. A decay of 2 leaves about 0.135 of the volume after one second.
        const double envelope = tone.volume * std::exp(-tone.decay * t) * ramp(tone, t);
        samples[first + i] += static_cast<float>(envelope * waveAt(tone, t, state));
    }
}

}  // namespace

std::shared_ptr<AudioClip> ClipRecipeBook::synthesise(const std::string& name, const nlohmann::json& recipe) {
    std::vector<Tone> tones = readTones(name, recipe);
    double length = 0.0;
    // Tones may overlap, so the length is the latest end and not the sum: 0 to 1 s with 0.5 to 2 s
    // makes 2 s.
    for (const Tone& tone : tones) length = std::max(length, tone.start + tone.seconds);
    const auto count = static_cast<std::size_t>(length * AudioClip::kSampleRate);
    // The function owns the tones and the count, because it can run long after this call and the
    // JSON are gone.
    return std::make_shared<AudioClip>(name, count, [count, tones = std::move(tones)] {
        std::vector<float> samples(count, 0.0f);
        for (const Tone& tone : tones) mix(tone, samples);
        // Clamped once all tones are added, so overlapping tones are cut by their sum and not one
        // by one.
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
            // Clips go in one at a time, so an error in a later recipe leaves the earlier ones in
            // the audio system.
            audio.addClip(std::move(clip));
        } catch (const LoadError& error) {
            // synthesise and refuse know just the clip, so the file name is put in front here.
            throw LoadError(file + ": " + error.what());
        }
    }
}

}  // namespace engine
