#include <gtest/gtest.h>
#include <spawn.h>
#include <sys/wait.h>

#include <cstdlib>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "app/PlayerBot.h"
#include "combat/DamageManager.h"
#include "platform/backend/desktop/DesktopBackend.h"
#include "platform/backend/desktop/Window.h"
#include "platform/input/TouchInput.h"
#include "platform/packages/ScopeGun.h"
#include "platform/packages/ShooterInput.h"
#include "platform/render/Camera.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/InputRouter.h"
#include "platform/ui/KeyBindings.h"
#include "platform/ui/RectTransform.h"
#include "support/DrawnControl.h"
#include "support/GameFixture.h"
#include "support/PlacedWidget.h"
#include "support/PrivateDisplay.h"

namespace {

constexpr float kFrame = 1.0f / 60.0f;
const glm::vec2 kScreen{1280.0f, 720.0f};

// Runs xdotool with an argument vector; false when it cannot be run.
bool xdotool(const std::string& arguments) {
    std::vector<std::string> words{"xdotool"};
    std::istringstream in(arguments);
    for (std::string word; in >> word;) words.push_back(word);
    std::vector<char*> argv;
    // argv points into the strings held by words, so words must not grow or change after this
    // loop; a reallocation would leave the pointers dangling.
    for (std::string& word : words) argv.push_back(word.data());
    argv.push_back(nullptr);
    pid_t pid = 0;
    // The child gets this process's environment, which is where xdotool finds DISPLAY.
    if (posix_spawnp(&pid, "xdotool", nullptr, nullptr, argv.data(), environ) != 0) return false;
    int status = 0;
    // Waiting makes sending synchronous: xdotool has finished before the caller steps the frames
    // that should see its events.
    waitpid(pid, &status, 0);
    return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

// A real 1280x720 window on a display of its own, which xdotool sends real X events to.
class RealWindowFixture : public GameFixture {
protected:
    void SetUp() override {
        GameFixture::SetUp();
        if (!display.ready()) GTEST_SKIP() << "Xvfb is not installed";
        if (!xdotool("version")) GTEST_SKIP() << "xdotool is not installed";
        try {
            backend = std::make_unique<engine::DesktopBackend>(
                engine, engine::DesktopOptions{1280, 720, false, {}, {}});
        } catch (const engine::DisplayError& error) {
            GTEST_SKIP() << error.what();
        }
    }

    void frames(int count) {
        for (int i = 0; i < count; ++i) backend->frame(kFrame);
    }

    testsupport::PrivateDisplay display;
    std::unique_ptr<engine::DesktopBackend> backend;
};

// The rooftop level in a real 1280x720 window on a display of its own, played
// with real X events sent by xdotool: what a person's mouse and keyboard send. The test looks at the
// screen as the person would (where the gangster is drawn) to decide each move.
class RealXEventsTest : public RealWindowFixture {
protected:
    void SetUp() override {
        RealWindowFixture::SetUp();
        if (IsSkipped()) return;
        ASSERT_TRUE(xdotool("mousemove 640 360"));
        engine.scenes().load("Kill 2 Gangster On RoofTop");
        frames(30);
        ASSERT_TRUE(engine.service<engine::InputRouter>().captured()) << "the level captures the mouse";
        gangster = &object("Levels/Level1/Gangster1");
    }

    // Sends the events, then lets the window pump them.
    void x(const std::string& arguments) {
        ASSERT_TRUE(xdotool(arguments)) << arguments;
        frames(4);
    }
    engine::ShooterInput& rig() { return *engine.findObjectsOfType<engine::ShooterInput>().front(); }
    engine::ScopeGun& gun() { return *rig().gun.get(); }
    int hp() { return gangster->getComponent<DamageManager>()->hp; }

    // Looks where the chest is drawn and moves the mouse there, in hand-sized
    // movements, until it rests under the cross-hair.
    void bringUnderTheCrossHair() {
        for (int attempt = 0; attempt < 12; ++attempt) {
            engine::Camera& camera = *engine::Camera::main(engine);
            const glm::vec3 chest = object("Levels/Level1/Gangster1/Hips/Torso").transform().position();
            const auto at = PlayerBot::onScreen(camera, chest, kScreen);
            ASSERT_TRUE(at.has_value()) << "the gangster is in view";
            // Within 1.5 pixels of the centre (640, 360) counts as aimed: (641, 361) is 1.41 away
            // and accepted, (642, 360) is 2 away and gets another move.
            if (glm::length(*at - kScreen * 0.5f) < 1.5f) return;
            const glm::vec2 counts = glm::round(PlayerBot::countsToward(*at, camera, rig(), kScreen));
            // The "--" ends xdotool's options, so a negative count is not read as one.
            x("mousemove_relative -- " + std::to_string(static_cast<int>(counts.x)) + " " +
              std::to_string(static_cast<int>(counts.y)));
        }
        FAIL() << "the cross-hair never settled on the gangster";
    }
    glm::vec2 drawnAt(const std::string& path) {
        const auto drawn = testsupport::drawnCentre(engine, object(path), kScreen);
        // ASSERT_ macros need a void function; this one records the failure and falls back to (0,
        // 0).
        if (!drawn) ADD_FAILURE() << path << " is not drawn";
        return drawn.value_or(glm::vec2(0.0f));
    }
    // Does not press Alt itself: the caller must already hold it down, or the click would be a
    // shot.
    void clickWithAltAt(const std::string& path) {
        const glm::vec2 at = drawnAt(path);
        x("mousemove " + std::to_string(static_cast<int>(at.x)) + " " +
          std::to_string(static_cast<int>(at.y)));
        x("click 1");
        // Gives a panel time to open or close before the next control is looked up on the screen.
        frames(20);
    }

    engine::GameObject* gangster = nullptr;
};

TEST_F(RealXEventsTest, MouseMovesScopeNotchesAndAClickKillAGangsterAndAltClicksOnControlsDoNot) {
    bringUnderTheCrossHair();
    x("click 3");
    ASSERT_TRUE(gun().scoped()) << "the right button opens the scope";
    for (int notch = 0; notch < 2; ++notch) x("click 4");
    EXPECT_EQ(gun().zoomLevel(), 2) << "two wheel notches are two zoom steps";
    // The scope sways; held breath, Left Shift, stills it.
    x("keydown shift");
    EXPECT_TRUE(gun().holdingBreath());
    frames(45);
    bringUnderTheCrossHair();
    x("keyup shift");

    const int full = hp();
    x("keydown alt");
    EXPECT_FALSE(engine.service<engine::InputRouter>().captured()) << "Alt frees the cursor";
    const std::pair<std::string, std::string> controls[] = {
        {"Canvas/InputPanel/ReloadButton", ""},
        {"Canvas/InputPanel/InstructionButton", "Canvas/Instructions/CloseButton"},
        {"Canvas/InputPanel/PauseButton", "Canvas/PausePanel/ResumeButton"},
        {"Canvas/InputPanel/ZoomButton", "Canvas/InputPanel/ZoomButton"},
    };
    for (const auto& [control, undo] : controls) {
        clickWithAltAt(control);
        if (!undo.empty()) clickWithAltAt(undo);
        EXPECT_EQ(hp(), full) << "clicking " << control << " shot the gangster";
    }
    x("keyup alt");
    frames(10);
    ASSERT_TRUE(engine.service<engine::InputRouter>().captured());
    if (!gun().scoped()) x("click 3");
    while (gun().zoomLevel() < gun().highestZoomLevel()) x("click 4");
    frames(180);  // the breath fills again
    x("keydown shift");
    frames(45);
    bringUnderTheCrossHair();
    x("click 1");
    x("keyup shift");
    frames(10);
    EXPECT_LE(hp(), 0) << "the click without Alt is a shot";
}

// The help opened by its key stops the level and frees the cursor at once: the click a person
// makes on Close, with the cross-hair on a gangster and no Alt held, closes it and fires nothing.
TEST_F(RealXEventsTest, HelpOpenedByItsKeyFreesTheCursorAndItsCloseNeverFires) {
    bringUnderTheCrossHair();
    const int full = hp();
    const int clip = gun().clip();
    x("key h");
    ASSERT_TRUE(shown("Canvas/Instructions"));
    EXPECT_EQ(engine.time().timeScale(), 0.0f);
    EXPECT_FALSE(engine.service<engine::InputRouter>().captured());
    const glm::vec2 close = drawnAt("Canvas/Instructions/CloseButton");
    x("mousemove " + std::to_string(static_cast<int>(close.x)) + " " +
      std::to_string(static_cast<int>(close.y)));
    x("click 1");
    frames(20);
    EXPECT_FALSE(shown("Canvas/Instructions"));
    EXPECT_EQ(engine.time().timeScale(), 1.0f);
    EXPECT_EQ(gun().clip(), clip) << "the click on Close was a shot";
    EXPECT_EQ(hp(), full);
}

// The keys a player chose reach the level under the window's own names for them, and the ones they
// replaced do nothing there any more.
TEST_F(RealXEventsTest, ReboundKeysFireAndOpenTheHelpAndTheOldInputsDoNot) {
    prefs().setString("FireKey", "F");
    prefs().setString("HelpKey", "J");
    engine.service<engine::KeyBindings>().reload();
    bringUnderTheCrossHair();
    const int clip = gun().clip();
    x("click 1");
    x("key h");
    frames(10);
    EXPECT_EQ(gun().clip(), clip) << "the left button fired";
    EXPECT_FALSE(shown("Canvas/Instructions")) << "H opened the help";
    x("key f");
    frames(10);
    EXPECT_EQ(gun().clip(), clip - 1) << "F is the trigger";
    x("key j");
    EXPECT_TRUE(shown("Canvas/Instructions")) << "J opens the help";
}

// Counts the frames in which the world took a press ("Fire1" went down).
class ShotCounter final : public engine::Component {
    SNIPER_COMPONENT(ShotCounter)

public:
    int shots = 0;
    void onUpdate() override { shots += engine().service<engine::TouchInput>().GetButtonDown("Fire1"); }
};

// A real window showing a "Behind" button and an opaque dialog over it with
// its own "OK" button, clicked with real X events as a person would.
class RealXDialogTest : public RealWindowFixture {
protected:
    void SetUp() override {
        RealWindowFixture::SetUp();
        if (IsSkipped()) return;
        engine::GameObject& canvas = engine.createObject("Canvas");
        canvas.addComponent<engine::Canvas>();
        button(canvas, "Behind", {300, 250});
        dialog = &placed(canvas, "Dialog", {450, 330}, {400, 260});
        dialog->addComponent<engine::Image>()->sprite = "panel";
        button(*dialog, "OK", {200, 130});
        counter = engine.createObject("Shots").addComponent<ShotCounter>();
        frames(10);
    }

    engine::GameObject& placed(engine::GameObject& parent, const std::string& name, const glm::vec2& centre,
                               const glm::vec2& size) {
        return testsupport::placedWidget(engine, parent, name, centre, size);
    }
    void button(engine::GameObject& parent, const std::string& name, const glm::vec2& centre) {
        engine::GameObject& object = placed(parent, name, centre, {120, 60});
        object.addComponent<engine::Image>()->sprite = "button";
        object.addComponent<engine::Button>()->onClick.addListener([this, name] { heard += name + " "; });
    }
    void clickAt(const glm::vec2& at) {
        ASSERT_TRUE(xdotool("mousemove " + std::to_string(static_cast<int>(at.x)) + " " +
                            std::to_string(static_cast<int>(at.y))));
        frames(4);
        ASSERT_TRUE(xdotool("click 1"));
        frames(4);
    }

    engine::GameObject* dialog = nullptr;
    ShotCounter* counter = nullptr;
    std::string heard;
};

TEST_F(RealXDialogTest, AClickOnAnOpaqueDialogPressesNothingBehindItButASeeThroughOneLetsItPass) {
    const glm::vec2 behind{300, 250};
    clickAt(behind);
    EXPECT_EQ(heard, "") << "the dialog is drawn over the button";
    EXPECT_EQ(counter->shots, 0) << "nor is the press a shot";
    clickAt({450, 330});
    EXPECT_EQ(heard, "OK ") << "the dialog's own button takes the click";
    dialog->getComponent<engine::Image>()->raycastTarget = false;
    clickAt(behind);
    EXPECT_EQ(heard, "OK Behind ") << "a see-through dialog lets the same click reach the button";
    clickAt({1100, 600});
    EXPECT_EQ(counter->shots, 1) << "a click beside every control is the world's";
}

}  // namespace
