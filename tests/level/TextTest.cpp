/*
 * Covers two components that write into a text label. StatmentHandler picks a sentence by the
 * stored episode and level when its panel becomes active, so its tests store the prefs first and
 * activate the panel afterwards. TextTyper reveals a text one character at a time with a click
 * sound; its fixture writes a small scene into a temporary directory, loads it, and steps in 0.01
 * s frames so that the label can be checked just before and just after a tick is due.
 */
#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <set>
#include <stdexcept>
#include <string>
#include <vector>

#include "level/StatmentHandler.h"
#include "level/TextTyper.h"
#include "platform/audio/AudioSystem.h"
#include "platform/core/Engine.h"
#include "platform/core/SceneLoader.h"
#include "platform/prefs/MemoryPrefStore.h"
#include "support/TempDir.h"

namespace {

namespace fs = std::filesystem;

TEST(StatmentHandlerTest, ShowsTheSentenceOfTheCurrentLevelOfTheCurrentEpisode) {
    struct Case {
        int episode;
        int level;
        const char* expected;
    };
    // Levels count from 0. For levels 20 and 35 no sentence is expected and the label keeps the
    // text it had.
    for (const Case c :
         {Case{0, 9, "Kill 2 Gangster On RoofTop"}, Case{0, 0, "Save Woman Before Get Killed "},
          Case{1, 8, "Kill Boy wearing Blue jeans an red headphone."},
          Case{2, 19, "Kill Two men that are exhange their bags"}, Case{0, 20, "earlier text"},
          Case{0, 35, "earlier text"}}) {
        SCOPED_TRACE("episode " + std::to_string(c.episode) + ", level " + std::to_string(c.level));
        engine::Engine engine;
        engine.setPrefs(std::make_unique<engine::MemoryPrefStore>());
        engine.prefs().setInt("Episod", c.episode);
        // The level is stored per episode: episode 2 uses the key "2CurrentLevel".
        engine.prefs().setInt(std::to_string(c.episode) + "CurrentLevel", c.level);
        // Level 14 of episode 0 has a different sentence from the ones expected here, so reading
        // the wrong episode's key would show up.
        if (c.episode != 0) engine.prefs().setInt("0CurrentLevel", 14);

        engine::GameObject& panel = engine.createHeld("Objective");
        auto* label = panel.addComponent<engine::Text>();
        label->text = "earlier text";
        // The label is assigned while the panel is held, since the sentence is written on release,
        // before any frame runs.
        panel.addComponent<StatmentHandler>()->textbox = label;
        engine.release(panel);
        EXPECT_EQ(label->text, c.expected);
    }
}

TEST(StatmentHandlerTest, ReadsTheLevelAgainEachTimeItBecomesActive) {
    engine::Engine engine;
    engine.setPrefs(std::make_unique<engine::MemoryPrefStore>());
    engine.prefs().setInt("0CurrentLevel", 13);
    engine::GameObject& panel = engine.createHeld("Objective");
    auto* label = panel.addComponent<engine::Text>();
    panel.addComponent<StatmentHandler>()->textbox = label;
    engine.release(panel);
    EXPECT_EQ(label->text, "Kill Two men that are exhange their bags");

    panel.setActive(false);
    // Changed while the panel is inactive, so the new sentence must come from a read made on
    // activation.
    engine.prefs().setInt("0CurrentLevel", 14);
    panel.setActive(true);
    EXPECT_EQ(label->text, "2 gun men rob the bank and run away kill them");
}

using testsupport::TempDir;

// With a start delay of 0.5 and a speed of 0.1, character n is due at 0.5 + (n - 1) * 0.1 seconds.
// Nothing is typed until a test asks for it, because startOnAwake is false.
const char* const kTyperScene = R"({"objects": [{"name": "Objective", "components": [
  {"type": "Text"},
  {"type": "AudioSource", "fields": {"clip": "key"}},
  {"type": "TextTyper", "fields": {"typeSpeed": 0.1, "startDelay": 0.5, "volumeVariation": 0.25,
                                   "startOnAwake": false, "textComp": "Objective"}}]}]})";

// The typer as a scene declares it, on its own asset directory.
class TextTyperTest : public ::testing::Test {
protected:
    void SetUp() override {
        write("build.json", R"({"scenes": [{"name": "Typer", "file": "scenes/typer.json"}]})");
        write("scenes/typer.json", kTyperScene);
        // Component types, the clip and the asset directory must be in place before loadScene,
        // because the scene refers to them by name.
        engine.registry().add<engine::Text>();
        engine.registry().add<engine::AudioSource>();
        engine.registry().add<TextTyper>();
        engine.service<engine::AudioSystem>().addClip(
            std::make_shared<engine::AudioClip>("key", std::vector<float>{0.0f}));
        engine.setPrefs(std::make_unique<engine::MemoryPrefStore>());
        engine.setAssets(dir.path());
        engine.loader().loadScene("scenes/typer.json");
        engine.stepFrames(1);
        typer = engine.find("Objective")->getComponent<TextTyper>();
        label = engine.find("Objective")->getComponent<engine::Text>();
    }

    void write(const std::string& file, const std::string& text) const {
        // An output stream does not create directories, so the parent is made first. The stream is
        // a temporary and closes at the end of its statement, which leaves the file complete for
        // the loader.
        fs::create_directories((dir.path() / file).parent_path());
        std::ofstream(dir.path() / file, std::ios::trunc) << text;
    }
    void wait(float seconds) { engine.stepSeconds(seconds, 0.01f); }
    int clicks() { return engine.service<engine::AudioSystem>().playCount("key"); }

    TempDir dir;
    engine::Engine engine;
    TextTyper* typer = nullptr;
    engine::Text* label = nullptr;
};

TEST_F(TextTyperTest, TypesOneCharacterPerTickAfterTheStartDelay) {
    EXPECT_EQ(TextTyper::instence.get(), typer);
    typer->UpdateText("Go");
    wait(0.48f);
    EXPECT_EQ(label->text, "");
    // The start delay does not count as typing; the flag turns true with the first character.
    EXPECT_FALSE(typer->IsTyping());
    wait(0.04f);
    EXPECT_EQ(label->text, "G");
    EXPECT_TRUE(typer->IsTyping());
    wait(0.06f);
    EXPECT_TRUE(typer->IsTyping());
    wait(0.04f);
    EXPECT_EQ(label->text, "Go");
    // Typing ends with the last character, at about 0.6 s, not one tick later.
    EXPECT_FALSE(typer->IsTyping());
    wait(1.0f);
    EXPECT_EQ(label->text, "Go") << "the tick stops after the last character";
    EXPECT_EQ(clicks(), 2);
}

TEST_F(TextTyperTest, UpdateTextRestartsFromAClearedLabel) {
    typer->UpdateText("Hello");
    // Characters are due at 0.5, 0.6 and 0.7 s, hence "Hel".
    wait(0.72f);
    ASSERT_EQ(label->text, "Hel");

    // The label is cleared at once and the full start delay runs again. A tick left over from
    // "Hello" would add letters before 0.5 s.
    typer->UpdateText("Go");
    EXPECT_EQ(label->text, "");
    EXPECT_FALSE(typer->IsTyping());
    wait(0.52f);
    EXPECT_EQ(label->text, "G");
    wait(0.1f);
    EXPECT_EQ(label->text, "Go");
}

TEST_F(TextTyperTest, StartingWhileTypingOnlyLogs) {
    typer->UpdateText("Hello");
    wait(0.62f);
    ASSERT_EQ(label->text, "He");
    typer->StartTyping();
    EXPECT_TRUE(engine.log().contains("Objective : Is already typing!"));
    wait(1.0f);
    EXPECT_EQ(label->text, "Hello") << "no second tick was started";
    // Five letters, five clicks: a second tick would have clicked more often.
    EXPECT_EQ(clicks(), 5);
}

TEST_F(TextTyperTest, StopKeepsWhatWasTyped) {
    typer->UpdateText("Hello");
    wait(0.62f);
    ASSERT_TRUE(typer->callOperation("StopTyping"));
    EXPECT_FALSE(typer->IsTyping());
    // One second would have been enough for the three remaining letters.
    wait(1.0f);
    EXPECT_EQ(label->text, "He");
}

TEST_F(TextTyperTest, ClickVolumeVariesWithinItsRange) {
    // The last of 40 characters is due at 0.5 + 39 * 0.1 = 4.4 s, inside the 500 frames of 0.01 s.
    const std::string text(40, 'x');
    typer->UpdateText(text);
    std::set<float> volumes;
    for (int frame = 0; frame < 500; ++frame) {
        engine.step(0.01f);
        volumes.insert(typer->audioComp->volume);
    }
    EXPECT_EQ(label->text, text);
    for (float v : volumes) {
        // The limits are 1 minus and plus the scene's volumeVariation of 0.25.
        EXPECT_GE(v, 0.75f);
        EXPECT_LE(v, 1.25f);
    }
    EXPECT_GT(volumes.size(), 10u) << "the volume changes with the clicks";
}

TEST_F(TextTyperTest, SilentAndEmptyTexts) {
    engine.prefs().setInt("PlayerState", 1);
    typer->UpdateText("Go");
    wait(1.0f);
    EXPECT_EQ(label->text, "Go");
    EXPECT_EQ(clicks(), 0) << "the sound switch is off";

    // An empty text clears the old one and must not leave the typer marked as typing.
    typer->UpdateText("");
    wait(1.0f);
    EXPECT_EQ(label->text, "");
    EXPECT_FALSE(typer->IsTyping());
}

}  // namespace
