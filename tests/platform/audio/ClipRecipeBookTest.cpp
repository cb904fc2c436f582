#include <gtest/gtest.h>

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

json oneTone(const char* key, json value) {
    json tone = {{"wave", "sine"}};
    tone[key] = std::move(value);
    return {{"tones", json::array({tone})}};
}

TEST(ClipRecipeBookTest, RecipesBeyondAGameSoundAreRefusedNamingTheField) {
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double inf = std::numeric_limits<double>::infinity();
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

TEST(ClipRecipeBookTest, TheLongestClipIsSynthesisedInFull) {
    const auto clip = ClipRecipeBook::synthesise("drone", oneTone("seconds", 30));
    EXPECT_EQ(clip->samples().size(), 30u * AudioClip::kSampleRate);
    EXPECT_NE(clip->samples().back(), 0.0f) << "the tone sounds to the end";
}

class RecipeFile : public ::testing::Test {
protected:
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
