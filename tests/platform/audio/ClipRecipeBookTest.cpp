/*
 * Feeds JSON sound recipes to the synthesiser and the clip file loader and compares either the
 * exact refusal or the samples produced. Recipes hold single tones or melodies, and both have
 * limits on length and count. Direct calls report the clip name first, while the loader puts the
 * file before it. Messages are compared whole, so a change of wording or of a limit has to be made
 * here too.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "platform/audio/AudioSystem.h"
#include "platform/audio/ClipRecipeBook.h"
#include "platform/core/Engine.h"
#include "platform/core/SceneLoader.h"
#include "support/Refusal.h"
#include "support/TempDir.h"

namespace engine {
namespace {

using nlohmann::json;

using testsupport::refusal;

// One sine tone with a single field set, so a refusal can come only from that field.
json oneTone(const char* key, json value) {
    json tone = {{"wave", "sine"}};
    tone[key] = std::move(value);
    return {{"tones", json::array({tone})}};
}

TEST(ClipRecipeBookTest, RecipesBeyondAGameSoundAreRefusedNamingTheField) {
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double inf = std::numeric_limits<double>::infinity();
    // One more than the 16 tones allowed.
    const std::vector<json> manyTones(17, json::object());
    const struct {
        const char* label;
        json recipe;
        const char* message;
    } cases[] = {
        {"a day-long tone", oneTone("seconds", 1e5), "boom: -: tones[0].seconds: must lie between 0 and 30"},
        {"beyond any size", oneTone("seconds", 1e30), "boom: -: tones[0].seconds: must lie between 0 and 30"},
        {"an hour", oneTone("seconds", 3600), "boom: -: tones[0].seconds: must lie between 0 and 30"},
        {"late start", oneTone("start", 1e9), "boom: -: tones[0].start: must lie between 0 and 30"},
        {"ends past the cap",
         {{"tones", json::array({{{"start", 29}, {"seconds", 2}}})}},
         "boom: -: tones[0].seconds: the tone would end after 30 s"},
        {"not a number", oneTone("seconds", nan), "boom: -: tones[0].seconds: must be a finite number"},
        {"infinite decay", oneTone("decay", inf), "boom: -: tones[0].decay: must be a finite number"},
        {"above the highest pitch", oneTone("frequency", 1e6),
         "boom: -: tones[0].frequency: must lie between 0 and 11025"},
        {"louder than full scale", oneTone("volume", 3),
         "boom: -: tones[0].volume: must lie between 0 and 1"},
        {"no tones", {{"tones", json::array()}}, "boom: -: tones: a clip needs 1 to 16 tones"},
        {"too many tones", {{"tones", json(manyTones)}}, "boom: -: tones: a clip needs 1 to 16 tones"},
        {"unknown recipe key",
         {{"tones", json::array({json::object()})}, {"loop", true}},
         "boom: -: loop: unknown key"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(refusal([&] { ClipRecipeBook::synthesise("boom", c.recipe); }), c.message) << c.label;
}

// A beat of 0.25 seconds makes a plain note a quarter second long, and a suffix such as ":2" holds
// it for two beats.
json melody(json notes, double beat = 0.25) {
    return {{"melodies", json::array({{{"wave", "triangle"}, {"beat", beat}, {"notes", std::move(notes)}}})}};
}

TEST(ClipRecipeBookTest, MelodiesBeyondAGameSoundAreRefusedNamingTheNote) {
    // One more than the 256 notes allowed.
    const std::vector<json> manyNotes(257, "A4");
    const struct {
        const char* label;
        json recipe;
        const char* message;
    } cases[] = {
        {"no such note", melody({"A4", "H4"}),
         "tune: -: melodies[0].notes[1]: expected a note such as \"A4\", \"C#5:2\" or a rest \"-\""},
        {"octave out of range", melody({"C9"}),
         "tune: -: melodies[0].notes[0]: expected a note such as \"A4\", \"C#5:2\" or a rest \"-\""},
        {"a note held too long", melody({"A4:99"}),
         "tune: -: melodies[0].notes[0]: expected a note such as \"A4\", \"C#5:2\" or a rest \"-\""},
        {"a number for a note", melody({440}),
         "tune: -: melodies[0].notes[0]: expected a note such as \"A4\", \"C#5:2\" or a rest \"-\""},
        {"too many notes", melody(json(manyNotes)),
         "tune: -: melodies[0].notes: a melody needs 1 to 256 notes"},
        {"a beat too slow", melody({"A4"}, 10), "tune: -: melodies[0].beat: must lie between 0.05 and 4"},
        {"a tune past the cap", melody(json(std::vector<json>(20, "A4:16")), 0.1),
         "tune: -: melodies[0].notes[18]: the melody would end after 30 s"},
        {"unknown melody key",
         {{"melodies", json::array({{{"notes", {"A4"}}, {"tempo", 120}}})}},
         "tune: -: melodies[0].tempo: unknown key"},
        {"unknown wave",
         {{"melodies", json::array({{{"wave", "saw"}, {"notes", {"A4"}}}})}},
         "tune: -: melodies[0].wave: unknown wave \"saw\""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(refusal([&] { ClipRecipeBook::synthesise("tune", c.recipe); }), c.message) << c.label;
}

TEST(ClipRecipeBookTest, AMelodyPlaysItsNotesInTurnAndEndsSilentSoItLoops) {
    // One beat of A4, one of rest and two of A5 make four beats, or exactly one second of samples.
    const auto clip = ClipRecipeBook::synthesise("tune", melody({"A4", "-", "A5:2"}));
    const std::vector<float>& samples = clip->samples();
    ASSERT_EQ(samples.size(), static_cast<std::size_t>(std::lround(1.0 * AudioClip::kSampleRate)));
    // Finds the highest absolute sample between two times in seconds, leaving out the end.
    const auto loudest = [&](double from, double to) {
        float peak = 0.0f;
        for (auto i = static_cast<std::size_t>(from * AudioClip::kSampleRate);
             i < static_cast<std::size_t>(to * AudioClip::kSampleRate); ++i)
            peak = std::max(peak, std::fabs(samples[i]));
        return peak;
    };
    EXPECT_GT(loudest(0.05, 0.2), 0.3f) << "the first note sounds";
    // The rest lasts from 0.25 to 0.5 seconds. The window stays just inside it, so neighbouring
    // notes do not count.
    EXPECT_EQ(loudest(0.26, 0.49), 0.0f) << "the rest is silent";
    EXPECT_GT(loudest(0.55, 0.9), 0.3f) << "the last note sounds";
    // The first and last samples meet when the clip repeats, so both must be near zero.
    EXPECT_LT(std::fabs(samples.front()) + std::fabs(samples.back()), 0.01f)
        << "no click where the loop joins";
}

TEST(ClipRecipeBookTest, TheLongestClipIsSynthesisedInFull) {
    const auto clip = ClipRecipeBook::synthesise("drone", oneTone("seconds", 30));
    EXPECT_EQ(clip->samples().size(), 30u * AudioClip::kSampleRate);
    // A synthesis that stopped early could still give the right sample count with zeros at the
    // end.
    EXPECT_NE(clip->samples().back(), 0.0f) << "the tone sounds to the end";
}

class RecipeFile : public ::testing::Test {
protected:
    // Writes over the same file each time, so a case sees only its own text.
    std::string loadError(const std::string& text) {
        dir.write("audio/clips.json", text);
        return refusal([&] { ClipRecipeBook::load(dir.path(), "audio/clips.json", audio()); });
    }
    AudioSystem& audio() { return engine.service<AudioSystem>(); }

    testsupport::TempDir dir;
    Engine engine;
};

TEST_F(RecipeFile, BrokenFilesAreRefusedNamingTheFileAndWhere) {
    json book = json::object();
    // Four clips of 30 seconds fill the budget of 120 exactly, so the fifth, "e", is the one
    // refused.
    for (const char* name : {"a", "b", "c", "d", "e"}) book[name] = oneTone("seconds", 30);
    const struct {
        const char* label;
        std::string text;
        const char* message;
    } cases[] = {
        {"clips adding up past the budget", book.dump(),
         "audio/clips.json: e: -: -: the clips together last more than 120 s"},
        {"a clip given twice", R"({"shot": {"tones": [{}]}, "shot": {"tones": [{}]}})",
         "audio/clips.json: -: -: shot: duplicate key 'shot'"},
        {"malformed", "{\"shot\": {\"tones\": [\n}",
         "audio/clips.json: -: -: -: parse error at line 2, column 1"},
        {"a field deep in a tone", R"({"shot": {"tones": [{"seconds": -1}]}})",
         "audio/clips.json: shot: -: tones[0].seconds: must lie between 0 and 30"},
    };
    for (const auto& c : cases) EXPECT_EQ(loadError(c.text), c.message) << c.label;
}

}  // namespace
}  // namespace engine
