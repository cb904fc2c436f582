/*
 * Drives the rooftop level through its on-screen controls and checks what the player sees: pause,
 * instructions, scope, result panels, and the menu, retry and next buttons. The tests open the
 * level, feed it key presses, button clicks or kills, and step the engine so that the timed panels
 * appear. Kills go through the same counters and check that a real death uses, so the amounts paid
 * follow from the number of opponents. The level pointer, the preferences and the GameManager
 * singleton are shared between the helpers and the test bodies.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "level/LevelManager.h"
#include "level/ScoreManager.h"
#include "platform/core/PrefStore.h"
#include "platform/input/TouchInput.h"
#include "platform/packages/ShooterInput.h"
#include "platform/ui/Button.h"
#include "platform/ui/Gui.h"
#include "platform/ui/Slider.h"
#include "platform/ui/Text.h"
#include "profile/GameManager.h"
#include "support/GameFixture.h"

namespace {

constexpr float kFrame = 1.0f / 60.0f;

// The rooftop level opened from a build order that has no menu scenes yet.
class LevelScreensTest : public GameFixture {
protected:
    // Loads the build order's sole scene and gives it two frames before looking up its manager.
    // The cached pointer belongs to that scene, so a test that loads again has to fetch it anew.
    void open() {
        engine.scenes().setBuildOrder({{"Kill 2 Gangster On RoofTop", "scenes/rooftop.json"}});
        engine.scenes().load(0);
        engine.stepFrames(2);
        level = LevelManager::_instance.get();
        ASSERT_NE(level, nullptr);
    }

    // Holds the key for one frame and releases it in the next, so that a following press of the
    // same key counts as new. The key is set from the poll hook, which puts it inside the engine's
    // own input step, and the hook is cleared at the end so later frames don't repeat the release.
    void press(const std::string& key) {
        engine.hooks().pollInput = [this, key] { engine.service<engine::TouchInput>().setKey(key, true); };
        engine.step(kFrame);
        engine.hooks().pollInput = [this, key] { engine.service<engine::TouchInput>().setKey(key, false); };
        engine.step(kFrame);
        engine.hooks().pollInput = nullptr;
    }

    void click(const std::string& path) { ASSERT_TRUE(component<engine::Button>(path).click()) << path; }

    // What the damage receiver does when an opponent dies.
    void killOpponent() {
        level->Objectives -= 1;
        prefs().setInt("EarnMoney", prefs().getInt("EarnMoney") + 30);
        level->OnLevelCheck();
    }

    void killAll() {
        while (level->Objectives > 0) killOpponent();
    }

    std::string label(const std::string& path) { return component<engine::Text>(path).text; }
    float timeScale() { return engine.time().timeScale(); }

    LevelManager* level = nullptr;
};

TEST_F(LevelScreensTest, EscapeTogglesPauseAndTheInstructionsNeverUndoIt) {
    prefs().setInt("EpisodLength", 1);
    open();
    press("Escape");
    EXPECT_EQ(timeScale(), 0.0f);
    EXPECT_TRUE(shown("Canvas/PausePanel"));
    EXPECT_FALSE(LevelManager::enableCrossHair);
    press("Escape");
    EXPECT_EQ(timeScale(), 1.0f) << "a second Escape resumes";
    EXPECT_FALSE(shown("Canvas/PausePanel"));
    EXPECT_TRUE(LevelManager::enableCrossHair);

    press("Escape");
    click("Canvas/InputPanel/InstructionButton");
    click("Canvas/Instructions/CloseButton");
    EXPECT_EQ(timeScale(), 0.0f) << "closing the instructions keeps the pause";
    EXPECT_TRUE(shown("Canvas/PausePanel"));
    // The engine steps five seconds of frames, but at time scale 0 the level clock must not move.
    const float timeLeft = level->LevelTime;
    engine.stepSeconds(5.0f);
    EXPECT_FLOAT_EQ(level->LevelTime, timeLeft);
    press("Escape");
    EXPECT_EQ(timeScale(), 1.0f);

    // Now the pause is lifted first and the instructions last. Together with the block above this
    // shows two separate holds on time: the scale returns to 1 when both are gone, whichever
    // closes first.
    press("Escape");
    click("Canvas/InputPanel/InstructionButton");
    click("Canvas/PausePanel/ResumeButton");
    EXPECT_EQ(timeScale(), 0.0f) << "open instructions still hold the time after a resume";
    click("Canvas/Instructions/CloseButton");
    EXPECT_EQ(timeScale(), 1.0f);

    killAll();
    // Just over a second after the deciding kill, when the result screens have begun and Escape
    // must no longer pause.
    engine.stepSeconds(1.05f);
    press("Escape");
    EXPECT_EQ(timeScale(), 1.0f) << "no pause over the result screens";
    EXPECT_FALSE(shown("Canvas/PausePanel"));
}

TEST_F(LevelScreensTest, TheEndClosesTheScopeForGoodStopsTheRigAndClearsTheKillText) {
    open();
    auto& input = component<engine::ShooterInput>("Player1");
    click("Canvas/InputPanel/ZoomButton");
    component<engine::Slider>("Canvas/InputPanel/ZoomSlider").setValue(2.0f);
    ASSERT_TRUE(input.gun->scoped());
    ASSERT_EQ(input.gun->zoomLevel(), 2);
    // Added before the kills so that its notice would still be on screen 1.05 seconds later unless
    // the level's end removes it.
    component<ScoreManager>("GameController").AddScore(10, 250.0f, 1);

    killAll();
    EXPECT_FALSE(input.enabled()) << "the rig takes no input once the level is decided";
    engine.stepSeconds(1.05f);
    EXPECT_FALSE(shown("Canvas/ScopeImage"));
    EXPECT_FALSE(shown("Canvas/InputPanel/ZoomSlider"));
    EXPECT_FALSE(input.gun->scoped());
    EXPECT_EQ(input.gun->zoomLevel(), 0);
    EXPECT_FALSE(LevelManager::enableCrossHair) << "no cross-hair over the results";
    // Called on the manager directly, not through the button, so the refusal has to come from the
    // method itself.
    level->ZoomButton();
    EXPECT_FALSE(shown("Canvas/ScopeImage")) << "nothing opens the display over the results";

    std::vector<std::string> texts;
    for (const auto& drawn : engine.service<engine::Gui>().drawn()) texts.push_back(drawn.text);
    // The whole list is compared, so a leftover kill notice would fail as an extra entry. The 260
    // matches the 10 and the 250 passed to AddScore taken together.
    EXPECT_EQ(texts, (std::vector<std::string>{"SCORE 260", "BEST 250 M."}))
        << "the kill notice, still within its 3 seconds, is gone";
}

TEST_F(LevelScreensTest, CompleteScreenCountsUpThePaidAmountsAndLabelsShowTheNewBalance) {
    prefs().setInt("gold", 4);
    prefs().setInt("money", 6);
    open();
    killAll();
    engine.stepSeconds(3.05f);
    ASSERT_TRUE(shown("Canvas/CompleteSecond"));
    for (const char* panel : {"Canvas/HUD", "Canvas/CompleteSecond"}) {
        // Gold is 4 + 10. Money is 6 plus two kills at 30 and the level's 50, which makes 116.
        // Both panels must show the new balance at once, before the earned amounts have counted
        // up.
        EXPECT_EQ(label(std::string(panel) + "/GoldText"), "14") << panel;
        EXPECT_EQ(label(std::string(panel) + "/MoneyText"), "116") << panel;
    }

    std::vector<std::string> gold, money;
    // Keeps a text when it differs from the last one kept, so a number that stays up for many
    // frames is noted once, while a skipped or repeated step still shows in the sequence.
    const auto note = [](std::vector<std::string>& seen, const std::string& text) {
        if (!text.empty() && (seen.empty() || seen.back() != text)) seen.push_back(text);
    };
    for (int frame = 0; frame < 600; ++frame) {
        engine.step(kFrame);
        note(gold, label("Canvas/CompleteSecond/EarnedGold"));
        note(money, label("Canvas/CompleteSecond/EarnedMoney"));
    }
    std::vector<std::string> goldSteps, moneySteps;
    for (int g = 1; g <= 10; ++g) goldSteps.push_back(std::to_string(g));
    // Ends at 110, the 60 from two kills plus the level's 50; the 6 held before is not part of it.
    for (int m = 5; m <= 110; m += 5) moneySteps.push_back(std::to_string(m));
    EXPECT_EQ(gold, goldSteps) << "the level's gold, counted up one by one";
    EXPECT_EQ(money, moneySteps) << "two kills and the level's money, counted up in fives";
    for (const char* star : {"Star1", "Star2", "Star3"})
        EXPECT_TRUE(shown(std::string("Canvas/CompleteSecond/") + star));
    EXPECT_TRUE(shown("Canvas/RewardBackdrop"));
}

TEST_F(LevelScreensTest, WithoutTheMenusRetryReloadsTheLevelAndMenuSaysSo) {
    open();
    press("Escape");
    click("Canvas/PausePanel/MenuButton");
    EXPECT_TRUE(shown("Canvas/NotBuilt"));
    EXPECT_FALSE(shown("Canvas/Loading"));
    EXPECT_FALSE(engine.scenes().hasPending());
    engine.stepSeconds(3.1f);
    EXPECT_FALSE(shown("Canvas/NotBuilt")) << "the notice goes away while the game is paused";
    EXPECT_TRUE(shown("Canvas/PausePanel"));
    press("Escape");

    // One of the two opponents falls, so the check inside killOpponent decides nothing. The level
    // is then lost by setting the status and checking again with an objective still open.
    killOpponent();
    GameManager::Instance().GameStatus = "Loose";
    level->OnLevelCheck();
    engine.stepSeconds(3.05f);
    ASSERT_TRUE(shown("Canvas/FailedSecond"));
    click("Canvas/FailedButtons/MenuButton");
    EXPECT_TRUE(shown("Canvas/NotBuilt"));
    EXPECT_EQ(GameManager::Instance().SessionStatus, 0);

    click("Canvas/FailedButtons/RetryButton");
    EXPECT_TRUE(shown("Canvas/Loading"));
    // Taking the request also removes it from the queue, so the test loads scene 0 itself on the
    // next line.
    EXPECT_EQ(engine.scenes().takePending(), 0);
    engine.scenes().load(0);
    engine.stepFrames(2);
    level = LevelManager::_instance.get();
    ASSERT_NE(level, nullptr);
    EXPECT_FALSE(shown("Canvas/FailedSecond"));
    EXPECT_TRUE(shown("Levels/Level1"));
    // Back to two although one opponent was killed before the retry: nothing of the lost attempt
    // carries over.
    EXPECT_EQ(level->Objectives, 2);
    EXPECT_EQ(GameManager::Instance().GameStatus, "");
    EXPECT_TRUE(component<engine::ShooterInput>("Player1").enabled());
}

TEST_F(LevelScreensTest, WithoutTheMenusNextPlaysTheTablesNextLevelUntilItEnds) {
    open();
    killAll();
    engine.stepSeconds(3.05f);
    click("Canvas/CompleteButtons/NextButton");
    // Here the pending request is left in place, and these frames carry out the load. The manager
    // is then a new one, so the pointer is fetched again.
    engine.stepFrames(2);
    level = LevelManager::_instance.get();
    ASSERT_NE(level, nullptr);
    EXPECT_TRUE(shown("Levels/Level2"));
    EXPECT_TRUE(shown("Player2"));
    EXPECT_FALSE(shown("Levels/Level1"));
    EXPECT_EQ(level->Objectives, 3);

    killAll();
    engine.stepSeconds(3.05f);
    EXPECT_EQ(prefs().getInt("gold"), 10 + 20) << "the second level pays its own table entry";
    // The first level pays 60 + 50 = 110 and the second 90 + 100 = 190, 300 in all. If the first
    // level's earnings carried over into the second, they would be paid twice and the sum would be
    // 410.
    EXPECT_EQ(prefs().getInt("money"), 2 * 30 + 50 + 3 * 30 + 100);
    click("Canvas/CompleteButtons/NextButton");
    EXPECT_TRUE(shown("Canvas/NotBuilt")) << "past the table's end the menus are needed";
    EXPECT_FALSE(engine.scenes().hasPending());
}

}  // namespace
