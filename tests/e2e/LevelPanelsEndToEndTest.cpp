/*
 * Opens levels in a headless engine and checks how help, pause, scope and result panels share the
 * screen, the clock, the cursor and the audio. A test opens a scene, sends key presses, clicks and
 * shots through play(), then reads the state of the panels and services. Click positions are
 * worked out when the script text is built, not when it runs, so a control has to be drawn before
 * the play() that clicks it is put together. The level pointer is fetched again after each script,
 * since a script can change the scene.
 */
#include <gtest/gtest.h>

#include <string>

#include "app/ScriptedInput.h"
#include "level/LevelManager.h"
#include "platform/audio/AudioSystem.h"
#include "platform/core/PrefStore.h"
#include "platform/packages/ActionCamera.h"
#include "platform/packages/ScopeGun.h"
#include "platform/render/Camera.h"
#include "platform/ui/Gui.h"
#include "platform/ui/InputRouter.h"
#include "platform/ui/Text.h"
#include "profile/GameManager.h"
#include "support/DrawnControl.h"
#include "support/GameFixture.h"

namespace {

constexpr float kFrame = 1.0f / 60.0f;
const char* const kRooftop = "Kill 2 Gangster On RoofTop";
const char* const kStreet = "Save Woman Before Get Killed";

// The level's panels as a person meets them: keys, clicks where a control is drawn and aimed
// shots, all through the input router.
class LevelPanelsEndToEndTest : public GameFixture {
protected:
    // Loads the scene by name and steps two frames before the manager is read. The assertion ends
    // only this helper, not the test that called it, so a test goes on with a null level if no
    // manager came up.
    void open(const char* scene) {
        engine.scenes().load(scene);
        engine.stepFrames(2);
        level = LevelManager::_instance.get();
        ASSERT_NE(level, nullptr);
    }

    void play(const std::string& lines, float maxSeconds = 90.0f) {
        playScript(lines, "panels.input", maxSeconds);
        // Buttons in a script can lead to another scene with a manager of its own. Without this
        // line the level pointer would still be the one from before the script, as after the play
        // button in the test of the rooftop's second level.
        level = LevelManager::_instance.get();
    }

    // A press and release on the middle of a control as drawn on the 1280x720 screen.
    std::string clickOn(const std::string& path) {
        const auto at = testsupport::drawnCentre(engine, object(path), {1280.0f, 720.0f});
        // An undrawn control fails the test but does not stop it: the empty string simply leaves
        // the click out of the script.
        if (!at) {
            ADD_FAILURE() << path << " is not drawn";
            return "";
        }
        return "click-at " + std::to_string(at->x) + " " + std::to_string(at->y) + "\n";
    }

    // With Alt held the cursor is free for the controls even while the rig aims.
    std::string altClickOn(const std::string& path) {
        return "key-down Alt\n" + clickOn(path) + "key-up Alt\n";
    }

    static std::string headShot(const std::string& gangster) {
        return "aim " + gangster + "/Hips/Torso/Head\nfire\nwait 1.5\n";
    }

    // Steps frame by frame until the level counts as lost, and fails if that takes longer than
    // maxSeconds. It returns without stepping when the status is already "Loose", so a newly
    // opened scene must have cleared the status of the last one.
    void stepUntilLost(float maxSeconds) {
        for (float t = 0.0f; t < maxSeconds && GameManager::Instance().GameStatus != "Loose"; t += kFrame)
            engine.step(kFrame);
        ASSERT_EQ(GameManager::Instance().GameStatus, "Loose");
    }

    float timeScale() { return engine.time().timeScale(); }
    bool helpShown() { return shown("Canvas/Instructions"); }
    bool pauseShown() { return shown("Canvas/PausePanel"); }
    bool captured() { return engine.service<engine::InputRouter>().captured(); }
    engine::ScopeGun& rifle() { return component<engine::ScopeGun>("Player1/Rifle"); }
    std::string label(const std::string& path) { return component<engine::Text>(path).text; }

    LevelManager* level = nullptr;
};

// Opened by its key or by the "?" button; H closes it either way.
TEST_F(LevelPanelsEndToEndTest, HelpPausesALevelOpenedByItselfAndHTogglesIt) {
    open(kRooftop);
    ASSERT_FALSE(prefs().hasKey("EpisodLength")) << "no episode table written, as on a first start";
    // Both openers are built before the loop starts, while the HUD is drawn, so the button's
    // position is known for the second round.
    for (const std::string& opener :
         {std::string("key H\n"), altClickOn("Canvas/InputPanel/InstructionButton")}) {
        SCOPED_TRACE(opener);
        play("wait 1\n");
        ASSERT_TRUE(captured());
        play(opener + "wait 0.5\n");
        EXPECT_TRUE(helpShown());
        EXPECT_EQ(timeScale(), 0.0f);
        EXPECT_FALSE(captured()) << "the cursor is free for the panel";
        const float timeLeft = level->LevelTime;
        play("wait 3\n");
        // The script's wait runs on although the time scale is 0, so three seconds pass here
        // without the level's timer moving.
        EXPECT_FLOAT_EQ(level->LevelTime, timeLeft);

        play("key H\nwait 0.5\n");
        EXPECT_FALSE(helpShown());
        EXPECT_EQ(timeScale(), 1.0f);
        EXPECT_TRUE(captured());
        // The timer counts in whole seconds, so a full second is needed before LevelTime can be
        // seen to fall.
        play("wait 1\n");
        EXPECT_LT(level->LevelTime, timeLeft);
    }
}

// Right after H and a moment later: the click lands on Close, never in the world.
TEST_F(LevelPanelsEndToEndTest, HelpsCloseButtonClosesItAndNeverFires) {
    open(kRooftop);
    // The empty delay has the click follow the key at once, the other lets the panel stand for
    // half a second. The loaded rounds are compared across the click, since a shot that slipped
    // through to the rifle would lower them.
    for (const char* delay : {"", "wait 0.5\n"}) {
        SCOPED_TRACE(delay);
        play("wait 1\n");
        const int clip = rifle().clip();
        play(std::string("key H\n") + delay);
        // A separate play() from the key press, because clickOn needs the help panel to be drawn
        // already when it looks for the close button.
        play(clickOn("Canvas/Instructions/CloseButton") + "wait 1\n");
        EXPECT_FALSE(helpShown());
        EXPECT_EQ(timeScale(), 1.0f);
        EXPECT_EQ(rifle().clip(), clip) << "no shot";
    }
}

TEST_F(LevelPanelsEndToEndTest, EscapeClosesTheTopmostPanel) {
    open(kRooftop);
    play("wait 1\nkey H\nkey Escape\nwait 0.2\n");
    EXPECT_FALSE(helpShown());
    EXPECT_FALSE(pauseShown()) << "no pause panel stacked under the help";
    EXPECT_EQ(timeScale(), 1.0f);

    // Pause first and help second leaves both open. The first Escape takes only the help away and
    // the clock stays at 0, because the pause panel still holds it; the second Escape sets time
    // going again.
    play("key Escape\nkey H\nwait 0.2\n");
    ASSERT_TRUE(helpShown());
    ASSERT_TRUE(pauseShown());
    play("key Escape\nwait 0.2\n");
    EXPECT_FALSE(helpShown());
    EXPECT_TRUE(pauseShown());
    EXPECT_EQ(timeScale(), 0.0f);
    play("key Escape\nwait 0.2\n");
    EXPECT_FALSE(pauseShown());
    EXPECT_EQ(timeScale(), 1.0f);
}

TEST_F(LevelPanelsEndToEndTest, HelpClosesAtTheLevelEndAndNeverOpensOverTheResults) {
    open(kStreet);
    play("wait 1\nkey H\nwait 0.2\n");
    ASSERT_TRUE(helpShown());
    // Help holds the clock, so no device can end the level meanwhile; a failure volume can.
    level->reportLoss(LossCause::TargetEscaped);
    // No frame is stepped after reportLoss, so the call itself has to close the help and release
    // both clock and audio.
    EXPECT_FALSE(helpShown());
    EXPECT_EQ(timeScale(), 1.0f) << "the level end is not held by the help";
    EXPECT_FALSE(engine.service<engine::AudioSystem>().paused()) << "nor is the failed jingle";

    play("key H\nwait 0.2\n");
    EXPECT_FALSE(helpShown()) << "not during the level end";
    play("wait 3\n");
    ASSERT_TRUE(shown("Canvas/FailedSecond"));
    play("key H\nwait 0.2\n");
    EXPECT_FALSE(helpShown()) << "not over the results";
}

TEST_F(LevelPanelsEndToEndTest, PausePanelShowsDuringTheKillReplay) {
    open(kRooftop);
    // The second shot has no 1.5 second wait after it. It kills the last of the two opponents, and
    // half a second later the replay is still running, which the rest of the test relies on.
    play("wait 1\n" + headShot("Levels/Level1/Gangster1") +
         "aim Levels/Level1/Gangster2/Hips/Torso/Head\nfire\n"
         "wait 0.5\n");
    engine::ActionCamera* replay = engine::ActionCamera::find(engine);
    ASSERT_TRUE(replay && replay->isPlaying());
    engine::Gui& gui = engine.service<engine::Gui>();
    ASSERT_TRUE(gui.overlayHidden());

    play("key Escape\nwait 1\n");
    EXPECT_EQ(timeScale(), 0.0f);
    EXPECT_TRUE(pauseShown());
    EXPECT_FALSE(gui.overlayHidden()) << "the pause panel is drawn over the held replay";
    EXPECT_TRUE(replay->isPlaying());
    // Looks through what the interface actually drew, not at which objects are active, so a notice
    // drawn by any route would be found.
    for (const auto& drawn : gui.drawn())
        EXPECT_EQ(drawn.text.find("shot"), std::string::npos)
            << "the kill notice covers the panel: " << drawn.text;

    play("key Escape\nwait 0.2\n");
    EXPECT_FALSE(pauseShown());
    EXPECT_TRUE(gui.overlayHidden()) << "the replay goes on without the HUD";
    // Long enough for the rest of the replay and for the change from the first result panel to the
    // second.
    play("wait 6\n");
    EXPECT_TRUE(shown("Canvas/CompleteSecond"));
    EXPECT_FALSE(gui.overlayHidden());
}

TEST_F(LevelPanelsEndToEndTest, ScopeButtonDoesNothingWhilePausedOrAfterTheLevelIsDecided) {
    open(kStreet);
    // The button's position is taken before Escape is pressed, when the HUD is in play. No Alt is
    // needed for this click, since the pause has freed the cursor.
    play("wait 1\nkey Escape\nwait 0.2\n" + clickOn("Canvas/InputPanel/ZoomButton") + "wait 0.2\n");
    EXPECT_FALSE(rifle().scoped());
    EXPECT_FALSE(shown("Canvas/ScopeImage"));

    play("key Escape\nwait 0.2\n" + altClickOn("Canvas/InputPanel/ZoomButton") + "wait 0.2\n");
    ASSERT_TRUE(rifle().scoped()) << "the button works in play";
    ASSERT_TRUE(shown("Canvas/ScopeImage"));
    // A second press takes the scope down again, so that the check after the loss starts from an
    // unscoped rifle.
    play(altClickOn("Canvas/InputPanel/ZoomButton") + "wait 0.2\n");
    ASSERT_FALSE(rifle().scoped());

    stepUntilLost(40.0f);
    play(altClickOn("Canvas/InputPanel/ZoomButton"));
    EXPECT_FALSE(rifle().scoped()) << "not once the level is lost";
    EXPECT_FALSE(shown("Canvas/ScopeImage"));
}

TEST_F(LevelPanelsEndToEndTest, RooftopSecondLevelShowsTheWorldBehindItsResultsAndSaysWhatItAsks) {
    engine.scenes().load("3 - LevelSelect");
    engine.stepFrames(2);
    play("wait 2.2\n" + clickOn("AdInterstitial/Card/CloseButton") + "wait 0.3\n");
    play(clickOn("Canvas/Objective/PlayButton") + "wait 1\n");
    EXPECT_EQ(label("Canvas/InputPanel/Objective"), "Kill 2 Gangster On RoofTop");
    play("wait 1\n" + headShot("Levels/Level1/Gangster1") + headShot("Levels/Level1/Gangster2") + "wait 5\n");
    ASSERT_TRUE(shown("Canvas/CompleteButtons"));

    play(clickOn("Canvas/CompleteButtons/NextButton") + "wait 1\n");
    play(clickOn("Canvas/Objective/PlayButton") + "wait 1\n");
    ASSERT_TRUE(shown("Levels/Level2"));
    EXPECT_EQ(level->Objectives, 3);
    EXPECT_EQ(label("Canvas/InputPanel/Objective"), "Kill 3 Gangsters On RoofTop");

    play(headShot("Levels/Level2/Gangster1") + headShot("Levels/Level2/Gangster2") +
         headShot("Levels/Level2/Gangster3") + "wait 1\n");
    ASSERT_EQ(GameManager::Instance().GameStatus, "Win");
    for (const char* panel : {"Canvas/CompleteFirst", "Canvas/CompleteSecond"}) {
        // The second panel follows the first by about two seconds, so 2.5 seconds reach it. The
        // wait is skipped when the panel is already up, or the first one could be missed.
        if (!shown(panel)) play("wait 2.5\n");
        ASSERT_TRUE(shown(panel));
        const engine::Camera* drawn = engine::Camera::drawn(engine);
        ASSERT_NE(drawn, nullptr) << "a camera shows the world behind " << panel;
        EXPECT_EQ(&drawn->gameObject(), &object("Player2/Camera")) << panel;
        EXPECT_FALSE(shown("Levels/Level2")) << "the opponents are gone from behind " << panel;
    }
}

TEST_F(LevelPanelsEndToEndTest, FailedScreenSaysWhyTheLevelWasLost) {
    const struct {
        const char* scene;
        const char* why;
    } cases[] = {{kRooftop, "Time ran out"}, {kStreet, "Someone you had to protect was killed"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.scene);
        open(c.scene);
        // The limit is well above the 60 seconds the rooftop runs when opened by itself; the
        // street is lost by other means, without any input.
        stepUntilLost(130.0f);
        // The first panel comes 1 second after the loss and the second 2 seconds later. Waiting
        // 1.5 seconds lands between them, and the further 2 seconds reach 3.5, past the change.
        play("wait 1.5\n");
        ASSERT_TRUE(shown("Canvas/FailedFirst"));
        EXPECT_EQ(label("Canvas/FailedFirst/Reason"), c.why);
        play("wait 2\n");
        ASSERT_TRUE(shown("Canvas/FailedSecond"));
        EXPECT_EQ(label("Canvas/FailedSecond/Reason"), c.why);
    }
}

}  // namespace
