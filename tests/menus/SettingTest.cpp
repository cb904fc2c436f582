/*
 * Plays the settings panel through the input router and checks what a choice leaves behind: the
 * label on the panel, the stored preference and the effect in the engine. The fixture copies the
 * assets, lists the panel's scene in the build file and turns clicks and keys into events that one
 * engine step reads. A test opens the panel first, acts on it and, where play matters, loads the
 * rooftop level in the same engine, so the choice has to carry over from one scene to the next.
 * The remaining tests need no rooftop: they cover a second engine on the same database file, bad
 * scene fields and damaged window values.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>

#include "app/Game.h"
#include "app/QualityPick.h"
#include "menus/Setting.h"
#include "platform/audio/AudioSystem.h"
#include "platform/audio/AudioVolumes.h"
#include "platform/core/WindowMode.h"
#include "platform/packages/ScopeGun.h"
#include "platform/packages/ShooterInput.h"
#include "platform/prefs/MemoryPrefStore.h"
#include "platform/prefs/SqlitePrefStore.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Gui.h"
#include "platform/ui/InputRouter.h"
#include "platform/ui/KeyBindings.h"
#include "platform/ui/Text.h"
#include "profile/ProfileKeys.h"
#include "support/DrawnControl.h"
#include "support/GameFixture.h"
#include "support/Refusal.h"
#include "support/TempDir.h"

namespace {

namespace fs = std::filesystem;
using Action = engine::KeyBindings::Action;

// One step of game time; frame() advances the engine by exactly this much for each batch of input.
constexpr float kFrame = 1.0f / 60.0f;
// Must equal the size openSettings gives the Gui, because clickObject turns drawn rectangles into
// cursor positions with it.
const glm::vec2 kScreen{1280.0f, 720.0f};
// Ends in a slash so control names can be appended; the panel object itself is looked up without
// it.
const char* const kPanel = "Canvas/SettingsPanel/";
const char* const kRooftop = "Kill 2 Gangster On RoofTop";

// The shipped assets with the test scene that holds the settings panel first in the build order.
void stageAssets(const testsupport::TempDir& dir) {
    // Tests write scenes and a build file of their own, so they work on a copy and leave the
    // source assets as they are.
    fs::copy(SNIPER_TEST_ASSETS, dir.path(), fs::copy_options::recursive);
    // The panel's scene lives beside the tests and not among the assets. copy_file throws if the
    // target exists, so the assets must not hold a scenes/settings.json of their own.
    fs::copy_file(fs::path(SNIPER_TEST_ASSETS) / ".." / "tests" / "menus" / "settings.json",
                  dir.path() / "scenes" / "settings.json");
    // The second name has to match kRooftop, since playRooftop loads the level by name.
    dir.write("build.json", R"({"scenes": [{"name": "Settings", "file": "scenes/settings.json"},
        {"name": "Kill 2 Gangster On RoofTop", "file": "scenes/rooftop.json"}]})");
}

// The panel played as a person would: clicks at the drawn middle of its controls and keys, through
// the input router.
class SettingTest : public GameFixture {
protected:
    // The files are staged before the engine is given their directory, so it starts from the build
    // list written here.
    void prepare() override {
        stageAssets(assets);
        prepareEngine(engine, assets.path());
    }
    // Runs one engine step with feed installed as the input poll, so the events arrive at the
    // point of the step where the engine polls for input.
    void frame(const std::function<void(engine::InputRouter&)>& feed) {
        engine.hooks().pollInput = [&] { feed(engine.service<engine::InputRouter>()); };
        engine.step(kFrame);
        // The hook holds a reference to feed, which ends with this call, so it must not stay
        // installed for later steps.
        engine.hooks().pollInput = nullptr;
    }
    // The screen size is set before the load, and three frames then pass before a test looks for
    // drawn controls.
    void openSettings() {
        engine.service<engine::Gui>().setScreenSize(1280, 720);
        engine.scenes().load("Settings");
        engine.stepFrames(3);
    }
    // A press and release at a share of the control's width from its left, in one frame.
    void click(const std::string& path, float across = 0.5f) { clickObject(kPanel + path, across); }
    // Takes a full object path, for controls outside the panel. With a control drawn from x 100
    // and 200 wide, across 0.25 clicks at x 150; the height is halved. A control that is not drawn
    // fails the assertion, which leaves this helper but not the calling test.
    void clickObject(const std::string& path, float across = 0.5f) {
        const auto rect = engine::Canvas::drawnRect(engine, object(path), kScreen);
        ASSERT_TRUE(rect.has_value()) << path << " is drawn";
        const glm::vec2 at{rect->x + rect->width * across, rect->y + rect->height / 2};
        frame([at](engine::InputRouter& in) {
            // The cursor moves first, by the difference from where it was, so that the press lands
            // on the control.
            in.mouseMotion(at - in.cursor(), at);
            in.mouseButton(engine::MouseButton::Left, true, at);
            in.mouseButton(engine::MouseButton::Left, false, at);
        });
        // Two further frames without input let the panel act on the click before labels and
        // preferences are read.
        engine.stepFrames(2);
    }
    // Unlike a click, a key is pressed in one frame and released in the next, so it counts as held
    // for a whole frame.
    void key(const std::string& name) {
        frame([name](engine::InputRouter& in) { in.key(name, true); });
        frame([name](engine::InputRouter& in) { in.key(name, false); });
    }
    std::string label(const std::string& path) { return component<engine::Text>(kPanel + path).text; }
    void playRooftop() {
        engine.scenes().load(kRooftop);
        engine.stepSeconds(1.0f);
    }
    // Needs a loaded level with a gun, as after playRooftop: the first one found is taken without
    // a check for an empty list.
    engine::ScopeGun& gun() { return *engine.findObjectsOfType<engine::ScopeGun>().front(); }

    // GoogleTest builds a new fixture for each test, so a scene written by one test is not seen by
    // the next.
    testsupport::TempDir assets;
};

TEST_F(SettingTest, FireReboundToAKeyOnThePanelShootsWithThatKeyAndNoLongerWithTheButton) {
    openSettings();
    click("ControlsTab");
    // This left click only starts the capture. The prompt checked next shows that the click was
    // not itself taken as the new binding.
    click("ControlsSection/Fire");
    EXPECT_EQ(label("ControlsSection/Fire/Label"), "Fire: press a key or button");
    key("F");
    EXPECT_EQ(label("ControlsSection/Fire/Label"), "Fire: F");
    EXPECT_EQ(prefs().getString("FireKey"), "F");

    playRooftop();
    // The count is compared with what the gun starts with, so the test does not depend on the
    // clip's size.
    const int loaded = gun().clip();
    frame([](engine::InputRouter& in) { in.mouseButton(engine::MouseButton::Left, true, {640, 360}); });
    frame([](engine::InputRouter& in) { in.mouseButton(engine::MouseButton::Left, false, {640, 360}); });
    EXPECT_EQ(gun().clip(), loaded) << "the left button fires no more";
    key("F");
    EXPECT_EQ(gun().clip(), loaded - 1) << "F fires";
}

// Help starts on H and Reload on R. Giving R to Help hands H to Reload, so neither action loses
// its key and no key serves both.
TEST_F(SettingTest, AKeyTakenOnThePanelIsSwappedAndSaidSo) {
    openSettings();
    click("ControlsTab");
    click("ControlsSection/Help");
    key("R");
    EXPECT_EQ(label("ControlsSection/Help/Label"), "Help: R");
    EXPECT_EQ(label("ControlsSection/Reload/Label"), "Reload: H");
    EXPECT_EQ(label("ControlsSection/Notice"), "Help is now on R; Reload moved to H");
    click("ControlsSection/ResetKeys");
    EXPECT_EQ(label("ControlsSection/Help/Label"), "Help: H");
    EXPECT_EQ(engine.service<engine::KeyBindings>().input(Action::Reload), "R");
}

TEST_F(SettingTest, SensitivityInvertedLookAndEffectsVolumeShowInPlay) {
    openSettings();
    click("ControlsTab");
    // The slider runs from 10 to 400, so its middle is 10 + 0.5 * 390 = 205. The tolerance below
    // allows for a click that lands slightly off the exact value.
    click("ControlsSection/Sensitivity/Slider", 0.5f);
    click("ControlsSection/InvertY");
    EXPECT_EQ(label("ControlsSection/InvertY/Label"), "Invert mouse Y: On");
    click("SoundTab");
    click("SoundSection/Effects/Slider", 0.4f);
    // The stored values are read back and used in the later sums, so the checks in play follow
    // what was saved and not the ideal 205 and 40.
    const int percent = prefs().getInt("AimSensitivity");
    const int effects = prefs().getInt("EffectsVolume");
    EXPECT_NEAR(percent, 205, 2) << "halfway from 10 to 400";
    EXPECT_NEAR(effects, 40, 1);
    EXPECT_EQ(label("SoundSection/Effects/Caption"), "Effects volume: " + std::to_string(effects) + "%");

    playRooftop();
    auto& rig = *engine.findObjectsOfType<engine::ShooterInput>().front();
    const float yaw = rig.yaw(), pitch = rig.pitch();
    // Equal movement on both axes should turn yaw and pitch by the same angle, with the pitch
    // reversed by the inverted look.
    frame([](engine::InputRouter& in) { in.mouseMotion({10, 10}, {}); });
    // A stored 205 makes ten units of movement turn 10 * sensitivity * 2.05 degrees.
    const float degrees = 10 * rig.sensitivity * static_cast<float>(percent) / 100.0f;
    EXPECT_NEAR(rig.yaw() - yaw, degrees, 1e-3);
    EXPECT_NEAR(rig.pitch() - pitch, -degrees, 1e-3) << "a mouse moved down looks up";

    frame([](engine::InputRouter& in) { in.mouseButton(engine::MouseButton::Left, true, {640, 360}); });
    // The voices are collected right after the frame of the press, before the release runs another
    // frame.
    const auto voices = engine.service<engine::AudioSystem>().voices();
    frame([](engine::InputRouter& in) { in.mouseButton(engine::MouseButton::Left, false, {640, 360}); });
    int effectsHeard = 0;
    for (const engine::Voice& voice : voices) {
        if (voice.bus != engine::AudioBus::Effects) continue;  // the level's ambience is music
        ++effectsHeard;
        // The effects share is the one extra factor expected: a stored 40 leaves 0.4 of the
        // voice's own volume.
        EXPECT_FLOAT_EQ(engine.service<engine::AudioSystem>().gain(voice),
                        voice.volumeScale * voice.sourceVolume * static_cast<float>(effects) / 100.0f)
            << voice.clip->name();
    }
    // Without this check the loop would pass even if no effect had been played.
    EXPECT_GT(effectsHeard, 0) << "the shot is heard";
}

TEST_F(SettingTest, TheSoundSwitchClicksOnlyWhileSoundIsOnAndSwapsItsButtons) {
    openSettings();
    engine::AudioSystem& audio = engine.service<engine::AudioSystem>();
    EXPECT_TRUE(shown(std::string(kPanel) + "SoundSection/SoundOff"));
    EXPECT_FALSE(shown(std::string(kPanel) + "SoundSection/SoundOn"));
    // The count of clicks starts from here, so sounds played while the scene opened do not enter
    // into it.
    audio.clearEvents();
    click("SoundSection/SoundOff");
    EXPECT_EQ(audio.playCount("click"), 1) << "switching off clicks before the sound goes";
    // The stored 1 goes with a volume of 0, so this preference holds 1 while the sound is off.
    EXPECT_EQ(prefs().getInt("PlayerState"), 1);
    EXPECT_EQ(audio.volume(), 0.0f);
    EXPECT_TRUE(shown(std::string(kPanel) + "SoundSection/SoundOn"));
    EXPECT_FALSE(shown(std::string(kPanel) + "SoundSection/SoundOff"));
    click("SoundSection/SoundOn");
    EXPECT_EQ(audio.playCount("click"), 1) << "switching on from off is silent";
    EXPECT_EQ(audio.volume(), 1.0f);

    click("DisplayTab");
    click("DisplaySection/Low");
    EXPECT_EQ(engine.graphicsQuality(), engine::GraphicsQuality::Low);
    EXPECT_EQ(label("DisplaySection/Quality"), "Graphics: Low");
    // Called directly with a level past the known ones. The 0 stored by the Low button must
    // survive it.
    component<Setting>("Canvas/SettingsPanel").Quality(3);
    EXPECT_EQ(prefs().getInt("GraphicsQuality"), 0) << "a level the engine lacks is ignored";

    // With the time scale at 0 game time stands still, so the panel must be able to close without
    // it.
    engine.time().setTimeScale(0.0f);
    key("Escape");
    engine.stepSeconds(0.3f);
    EXPECT_FALSE(shown("Canvas/SettingsPanel")) << "Esc closes the panel, in a paused game too";
    // The panel was closed on its Display page, so seeing the Sound page afterwards proves that
    // opening resets the page.
    clickObject("Canvas/OpenSettings");
    EXPECT_TRUE(shown("Canvas/SettingsPanel"));
    EXPECT_TRUE(shown(std::string(kPanel) + "SoundSection")) << "it opens on its first page";
}

TEST_F(SettingTest, EverySettingSurvivesARestartAndTheCommandLineStillWins) {
    const std::string file = (assets.path() / "profile.db").string();
    // The store on disk is put in before the panel opens, so that every choice below is written to
    // the file.
    engine.setPrefs(std::make_unique<engine::SqlitePrefStore>(file, ProfileKeys::TypeOf));
    openSettings();
    click("SoundSection/Music/Slider", 0.25f);
    click("DisplayTab");
    click("DisplaySection/Medium");
    click("DisplaySection/Fullscreen");
    // One click moves on from the default 1280x720 to 1600x900, the size expected after the
    // restart.
    click("DisplaySection/WindowSize");
    click("ControlsTab");
    click("ControlsSection/InvertY");
    click("ControlsSection/Pause");
    key("P");
    const int music = prefs().getInt("MusicVolume");
    // Replacing the store releases the one on the file, so the second engine opens the database
    // after the first has let go of it.
    engine.setPrefs(std::make_unique<engine::MemoryPrefStore>());

    engine::Engine restarted;
    testsupport::prepareHeadlessGame(restarted);
    restarted.setPrefs(std::make_unique<engine::SqlitePrefStore>(file, ProfileKeys::TypeOf));
    // Stored volumes reach the audio system through this call, so it has to come before the bus
    // volume is checked.
    engine::AudioVolumes::applyStored(restarted);
    EXPECT_FLOAT_EQ(restarted.service<engine::AudioSystem>().busVolume(engine::AudioBus::Music),
                    static_cast<float>(music) / 100.0f);
    EXPECT_EQ(QualityPick::stored(restarted.prefs()), engine::GraphicsQuality::Medium);
    EXPECT_EQ(restarted.service<engine::KeyBindings>().input(Action::Pause), "P");
    EXPECT_EQ(restarted.prefs().getInt("InvertY"), 1);
    const engine::WindowMode stored{true, 1600, 900};
    EXPECT_EQ(startWindow(Options::parse({}), restarted.prefs()), stored);
    // The window option replaces the stored mode as a whole: besides the size, the stored
    // fullscreen gives way to a window.
    EXPECT_EQ(startWindow(Options::parse({"--window", "1024x768"}), restarted.prefs()),
              (engine::WindowMode{false, 1024, 768}));
    // Bindings are stored as text such as P. Walking kActions means a newly added action is
    // checked here too.
    for (Action action : engine::KeyBindings::kActions)
        EXPECT_EQ(ProfileKeys::TypeOf(engine::KeyBindings::profileKey(action)),
                  engine::PrefValueType::String);
    for (const char* key : {"MasterVolume", "MusicVolume", "EffectsVolume", "InvertY", "Fullscreen",
                            "WindowWidth", "WindowHeight"})
        EXPECT_EQ(ProfileKeys::TypeOf(key), engine::PrefValueType::Int) << key << " is checked on open";
}

TEST_F(SettingTest, NonsenseIsRefusedAtLoadWithTheFieldNamed) {
    struct Case {
        const char* component;
        const char* fields;
        std::string message;
    };
    const Case cases[] = {
        {"KeyShortcut", R"({"action": "Jump"})",
         "KeyShortcut: action: must be empty or one of " + engine::KeyBindings::namesList()},
        {"AudioSource", R"({"bus": "voices"})", "AudioSource: bus: must be effects or music"},
    };
    for (const Case& c : cases) {
        // Builds a scene with one object, Box, holding one component with the fields of the row,
        // so the refusal can come from nothing else.
        assets.write("scenes/bad.json",
                     std::string(R"({"objects": [{"name": "Box", "components": [{"type": ")") + c.component +
                         R"(", "fields": )" + c.fields + "}]}]}");
        const std::string message =
            testsupport::refusal([&] { engine.loader().loadScene("scenes/bad.json"); });
        // Searching backwards from position 0 matches only at the start, so this asks for a prefix
        // and lets the loader add text after it.
        EXPECT_EQ(message.rfind("scenes/bad.json: Box: " + c.message, 0), 0u) << message;
    }
}

TEST(WindowMode, ADamagedStoredWindowReadsAsTheDefaultPartByPart) {
    struct Case {
        int fullscreen, width, height;
        engine::WindowMode read;
    };
    // Fullscreen counts only as 0 or 1, so a 2 reads as windowed while its valid size is kept.
    // Width and height are judged as a pair: 1024 and 720 each belong to a valid size but not to
    // the same one, so that row falls back to 1280x720 and keeps its fullscreen.
    const Case cases[] = {
        {1, 1024, 768, {true, 1024, 768}},  {0, 1920, 1080, {false, 1920, 1080}},
        {2, 1024, 768, {false, 1024, 768}}, {1, 1024, 720, {true, 1280, 720}},
        {0, -5, 0, {false, 1280, 720}},
    };
    for (const Case& c : cases) {
        // A new store for each row keeps values of the row before from showing through.
        engine::MemoryPrefStore prefs;
        prefs.setInt("Fullscreen", c.fullscreen);
        prefs.setInt("WindowWidth", c.width);
        prefs.setInt("WindowHeight", c.height);
        EXPECT_EQ(engine::WindowMode::stored(prefs), c.read)
            << c.fullscreen << " " << c.width << "x" << c.height;
    }
}

}  // namespace
