/*
 * Loads level scenes and checks the manager from start to result: which entry it sets up, how it
 * decides a win or loss, and when it shows panels and pays. A test writes the store and session
 * first, then opens the scene, since the manager reads them as it starts. OnLevelCheck looks at
 * Objectives and GameStatus and begins the end sequence, whose first panel comes after 1 second
 * and whose second, with the payout, comes 2 seconds later. Steps such as 0.9 and 0.15 seconds
 * bracket those moments. Time scale 0 holds the timer and the sequence alike.
 */
#include <gtest/gtest.h>

#include "level/LevelManager.h"
#include "platform/audio/AudioSource.h"
#include "platform/audio/AudioSystem.h"
#include "platform/core/PrefStore.h"
#include "platform/core/SceneLoader.h"
#include "platform/packages/ShooterInput.h"
#include "platform/ui/Button.h"
#include "platform/ui/Slider.h"
#include "platform/ui/Text.h"
#include "profile/GameManager.h"
#include "profile/PlayerPrefManager.h"
#include "support/GameFixture.h"

namespace {

using engine::AudioEvent;

class LevelManagerTest : public GameFixture {
protected:
    // Call this after the preferences and the session are set: the manager picks its level and
    // fills the HUD while the scene starts, so later writes would not reach that setup.
    void open() {
        engine.loader().loadScene("scenes/rooftop.json");
        engine.stepFrames(1);
        level = LevelManager::_instance.get();
        ASSERT_NE(level, nullptr);
    }

    // What the level selection leaves behind before it loads a level.
    void enterFromSelection(int levelIndex, int levelGold, int levelMoney) {
        enterFromSelection(prefs(), levelIndex, levelGold, levelMoney);
    }
    // Takes the store as a parameter so that tests which build an engine of their own can prepare
    // that engine's store instead of the fixture's. The index counts from 0, and the episode is
    // given two levels, which a test overwrites when it needs a longer one.
    static void enterFromSelection(engine::PrefStore& store, int levelIndex, int levelGold, int levelMoney) {
        GameManager::Instance().SessionStatus = 1;
        GameManager::Instance().CurrentLevel = levelIndex;
        store.setInt("EpisodLength", 1);
        store.setInt("CurrentLevelLength0", 2);
        store.setInt("0CurrentLevel", levelIndex);
        store.setInt("CurrentLevelGold", levelGold);
        store.setInt("CurrentLevelMoney", levelMoney);
    }

    // What the damage receiver does when an opponent dies.
    void killOpponent() {
        // The count has to go down before OnLevelCheck reads it; the call that finds 0 wins the
        // level. The 30 is only collected in EarnMoney here and reaches money with the second
        // result panel.
        level->Objectives -= 1;
        prefs().setInt("EarnMoney", prefs().getInt("EarnMoney") + 30);
        level->OnLevelCheck();
    }

    // Sets the status by hand instead of calling reportLoss, so this path gives no cause. It leads
    // to the failed sequence only while objectives are still open.
    void fail() {
        GameManager::Instance().GameStatus = "Loose";
        level->OnLevelCheck();
    }

    void click(const std::string& path) { ASSERT_TRUE(component<engine::Button>(path).click()) << path; }

    int plays(const std::string& clip) { return engine.service<engine::AudioSystem>().playCount(clip); }
    // Searches the whole event record, so it tells that the source was stopped at some time, not
    // that it is silent now.
    bool stopped(const std::string& sourcePath) {
        for (const AudioEvent& e : engine.service<engine::AudioSystem>().events())
            if (e.kind == AudioEvent::Kind::Stop && e.source == sourcePath) return true;
        return false;
    }
    std::string timerText() { return component<engine::Text>("Canvas/InputPanel/Timer/TimerText").text; }

    LevelManager* level = nullptr;
};

TEST_F(LevelManagerTest, SceneOpenedByItselfPlaysItsStartLevel) {
    prefs().setInt("gold", 7);
    prefs().setInt("money", 1234);
    // Left over from an earlier level. The scene start has to reset it to 0, or the 99 would be
    // paid out with this level's result.
    prefs().setInt("EarnMoney", 99);
    open();

    // Opened by itself the scene sets this to 1 and shows Level1, while an entry from the
    // selection counts from 0, where index 1 shows Level2.
    EXPECT_EQ(GameManager::Instance().CurrentLevel, 1);
    EXPECT_TRUE(shown("Levels/Level1"));
    EXPECT_TRUE(shown("Player1"));
    EXPECT_FALSE(shown("Levels/Level2"));
    EXPECT_FALSE(shown("Player2"));
    EXPECT_EQ(level->Objectives, 2);
    EXPECT_FLOAT_EQ(level->LevelTime, 60.0f);
    EXPECT_TRUE(LevelManager::enableCrossHair) << "a scene opened by itself shows the cross-hair too";

    EXPECT_TRUE(shown("Canvas/InputPanel"));
    EXPECT_FALSE(shown("Canvas/PausePanel"));
    EXPECT_FALSE(shown("Canvas/CompleteFirst"));
    EXPECT_FALSE(shown("Canvas/InputPanel/ZoomSlider"));
    EXPECT_FALSE(shown("Canvas/ScopeImage"));
    EXPECT_TRUE(shown("Canvas/InputPanel/ZoomButton"));
    // The slider runs over 0, 1 and 2, so three steps give a maximum of 2.
    EXPECT_FLOAT_EQ(component<engine::Slider>("Canvas/InputPanel/ZoomSlider").maxValue, 2.0f)
        << "the starting gun's three magnified steps";

    EXPECT_EQ(component<engine::Text>("Canvas/HUD/GoldText").text, "7");
    EXPECT_EQ(component<engine::Text>("Canvas/HUD/MoneyText").text, "1234");
    EXPECT_EQ(prefs().getInt("EarnMoney"), 0);
    EXPECT_EQ(plays("cityAmbience"), 1);
    EXPECT_FALSE(LevelManager::LevelEnd);
}

TEST_F(LevelManagerTest, WinOpenedByItselfShowsBothPanelsOnTimeAndPaysTheTableEntry) {
    prefs().setInt("gold", 100);
    prefs().setInt("money", 1000);
    open();

    killOpponent();
    engine.stepSeconds(3.0f);
    EXPECT_EQ(GameManager::Instance().GameStatus, "") << "one opponent of two leaves the level running";
    EXPECT_TRUE(shown("Canvas/InputPanel"));

    killOpponent();
    EXPECT_EQ(GameManager::Instance().GameStatus, "Win");
    EXPECT_TRUE(stopped("SFX/Background"));
    EXPECT_EQ(plays("complete"), 1);

    engine.stepSeconds(0.9f);
    EXPECT_FALSE(shown("Canvas/CompleteFirst"));
    // Adds up to 1.05 seconds since the win, just past the first panel's moment. The remaining
    // 0.05 keeps the check clear of rounding in the frame steps.
    engine.stepSeconds(0.15f);
    EXPECT_TRUE(shown("Canvas/CompleteFirst"));
    EXPECT_FALSE(shown("Canvas/CompleteSecond"));
    EXPECT_FALSE(shown("Canvas/InputPanel"));
    EXPECT_TRUE(LevelManager::LevelEnd);
    EXPECT_FALSE(shown("Levels/Level1"));
    EXPECT_EQ(plays("impact"), 1);
    EXPECT_FALSE(shown("Canvas/ScopeImage")) << "a closed scope display stays closed at the end";
    EXPECT_EQ(prefs().getInt("gold"), 100) << "nothing is paid with the first panel";

    engine.stepSeconds(1.9f);
    EXPECT_FALSE(shown("Canvas/CompleteSecond"));
    engine.stepSeconds(0.15f);
    EXPECT_FALSE(shown("Canvas/CompleteFirst"));
    EXPECT_TRUE(shown("Canvas/CompleteSecond"));
    EXPECT_TRUE(shown("Canvas/CompleteButtons"));
    EXPECT_EQ(prefs().getInt("gold"), 110);
    // The start sum of 1000, two kills at 30 and the table's 50 make 1110. The gold rises by the
    // table's 10.
    EXPECT_EQ(prefs().getInt("money"), 1000 + 2 * 30 + 50);
    EXPECT_EQ(prefs().getInt("CompletedLevel"), 0) << "no episode table was read, so no progress is recorded";
}

TEST_F(LevelManagerTest, WinFromSelectionRecordsStarsOnceAndPaysTheChosenLevel) {
    // Index 1 with CompletedLevel at 1 is a first completion of the second level. It adds 2 stars
    // to the 3 skulls already there, giving 5, and moves CompletedLevel to 2.
    enterFromSelection(1, 5, 70);
    prefs().setInt("CompletedLevel", 1);
    prefs().setInt("SkullCounting0", 3);
    open();

    EXPECT_TRUE(shown("Levels/Level2"));
    EXPECT_TRUE(shown("Player2"));
    EXPECT_FALSE(shown("Levels/Level1"));
    EXPECT_EQ(level->Objectives, 3);
    EXPECT_FLOAT_EQ(level->LevelTime, 120.0f)
        << "the scene's own time stands when entered from the selection";
    EXPECT_TRUE(LevelManager::enableCrossHair);

    for (int i = 0; i < 3; ++i) killOpponent();
    engine.stepSeconds(1.05f);
    EXPECT_EQ(prefs().getInt("LevelStar01"), 2);
    EXPECT_EQ(prefs().getInt("SkullCounting0"), 5);
    EXPECT_EQ(prefs().getInt("CompletedLevel"), 2);
    EXPECT_TRUE(shown("Player2")) << "the stopped rig's camera shows the world behind the panels";
    EXPECT_FALSE(shown("Levels/Level2")) << "the opponents leave with the first panel";

    engine.stepSeconds(2.05f);
    EXPECT_FALSE(shown("Levels/Level2"));
    EXPECT_EQ(prefs().getInt("gold"), 5);
    // The kills bring 90 and the selection's amount 70, so 160. The amounts handed over by the
    // selection are paid here in place of the scene's own table entry.
    EXPECT_EQ(prefs().getInt("money"), 3 * 30 + 70);
}

// The episode's third level is the street scene's first entry: the session says which entry, the
// profile which level of the episode is being completed.
TEST_F(LevelManagerTest, AnEpisodesLevelInAnotherScenePlaysTheEntryHandedOverAndRecordsTheEpisodesLevel) {
    enterFromSelection(2, 30, 150);
    // Overrides what the helper just wrote. The session now names entry 0 of the street scene,
    // while "0CurrentLevel" stays at 2, the level's place in the episode, and the result is stored
    // under that.
    GameManager::Instance().CurrentLevel = 0;
    prefs().setInt("CurrentLevelLength0", 3);
    prefs().setInt("CompletedLevel", 2);
    engine.loader().loadScene("scenes/street.json");
    engine.stepFrames(1);
    level = LevelManager::_instance.get();
    ASSERT_NE(level, nullptr);
    EXPECT_TRUE(shown("Levels/Street"));
    EXPECT_EQ(level->Objectives, 3);

    // Clears the count without killOpponent, so no kill money is collected and exactly the 150
    // handed over is paid.
    level->Objectives = 0;
    level->OnLevelCheck();
    engine.stepSeconds(3.1f);
    EXPECT_EQ(prefs().getInt("LevelStar02"), 2);
    EXPECT_EQ(prefs().getInt("CompletedLevel"), 3);
    EXPECT_EQ(prefs().getInt("gold"), 30);
    EXPECT_EQ(prefs().getInt("money"), 150);
}

TEST_F(LevelManagerTest, FirstCompletionStarsDependOnTheLevelAndReplaysChangeNothing) {
    struct Case {
        int levelIndex;
        int completedBefore;
        int expectedStars;
        int expectedCompleted;
    };
    // The first two rows complete the next level in line and earn 3 and 2 stars. The last replays
    // level 0 with two completed: no stars are written and CompletedLevel stays at 2.
    for (const Case c : {Case{0, 0, 3, 1}, Case{1, 1, 2, 2}, Case{0, 2, 0, 2}}) {
        SCOPED_TRACE("level " + std::to_string(c.levelIndex) + ", completed " +
                     std::to_string(c.completedBefore));
        // A new engine for each row starts with a new store, so stars and skulls from the row
        // before cannot add up into the next.
        engine::Engine fresh;
        testsupport::prepareHeadlessGame(fresh);
        enterFromSelection(fresh.prefs(), c.levelIndex, 0, 0);
        fresh.prefs().setInt("CompletedLevel", c.completedBefore);
        fresh.loader().loadScene("scenes/rooftop.json");
        fresh.stepFrames(1);
        LevelManager& controller = *LevelManager::_instance;
        controller.Objectives = 0;
        controller.OnLevelCheck();
        fresh.stepSeconds(1.05f);
        EXPECT_EQ(fresh.prefs().getInt("LevelStar0" + std::to_string(c.levelIndex)), c.expectedStars);
        EXPECT_EQ(fresh.prefs().getInt("SkullCounting0"), c.expectedStars);
        EXPECT_EQ(fresh.prefs().getInt("CompletedLevel"), c.expectedCompleted);
    }
}

TEST_F(LevelManagerTest, LossAfterOneKillPaysOnlyTheKill) {
    enterFromSelection(0, 5, 70);
    prefs().setInt("money", 500);
    prefs().setInt("gold", 9);
    open();

    killOpponent();
    fail();
    EXPECT_EQ(plays("failed"), 1);
    engine.stepSeconds(1.05f);
    EXPECT_TRUE(shown("Canvas/FailedFirst"));
    EXPECT_FALSE(shown("Canvas/FailedSecond"));
    EXPECT_FALSE(shown("Canvas/FailedButtons"));
    EXPECT_TRUE(shown("Player1"));
    EXPECT_FALSE(shown("Levels/Level1"));
    EXPECT_TRUE(LevelManager::LevelEnd);
    // Still the starting 500 with the first panel up; the money for the kill is added together
    // with the second.
    EXPECT_EQ(prefs().getInt("money"), 500);

    engine.stepSeconds(2.05f);
    EXPECT_FALSE(shown("Canvas/FailedFirst"));
    EXPECT_TRUE(shown("Canvas/FailedSecond"));
    EXPECT_TRUE(shown("Canvas/FailedButtons"));
    EXPECT_FALSE(shown("Levels/Level1"));
    // Starting from 500, one kill adds 30. The 70 money and 5 gold of the level are for a win
    // only, so gold stays at 9.
    EXPECT_EQ(prefs().getInt("money"), 530);
    EXPECT_EQ(prefs().getInt("gold"), 9);
    EXPECT_EQ(component<engine::Text>("Canvas/FailedSecond/EarnedText").text, "+30");
    for (const char* panel : {"Canvas/HUD", "Canvas/FailedSecond"}) {
        EXPECT_EQ(component<engine::Text>(std::string(panel) + "/MoneyText").text, "530") << panel;
        EXPECT_EQ(component<engine::Text>(std::string(panel) + "/GoldText").text, "9") << panel;
    }
    EXPECT_EQ(prefs().getInt("LevelStar00"), 0);
    EXPECT_EQ(prefs().getInt("CompletedLevel"), 0);
}

TEST_F(LevelManagerTest, UndecidedReportsChangeNothing) {
    open();
    // Two objectives are open and no status is set, so there is nothing to decide.
    level->OnLevelCheck();
    level->Objectives = 0;
    // No objective left together with a loss fits neither result: a win needs the status unset and
    // a loss needs an open objective. Four seconds would have been enough for both panels of
    // either sequence.
    GameManager::Instance().GameStatus = "Loose";
    level->OnLevelCheck();
    engine.stepSeconds(4.0f);
    EXPECT_EQ(plays("complete") + plays("failed"), 0);
    EXPECT_FALSE(shown("Canvas/CompleteFirst"));
    EXPECT_FALSE(shown("Canvas/FailedFirst"));
    EXPECT_FALSE(LevelManager::LevelEnd);
}

TEST_F(LevelManagerTest, LossDuringTheFirstSecondOfAWinTakesTheFailedPath) {
    open();
    level->Objectives = 0;
    level->OnLevelCheck();
    engine.stepSeconds(0.5f);
    GameManager::Instance().GameStatus = "Loose";
    level->OnLevelCheck();
    // This is 1.1 seconds after the win but only 0.6 after the loss. The failed panel is already
    // up, so the running sequence reads the status when its first second ends and is not started
    // anew by the second report.
    engine.stepSeconds(0.6f);
    EXPECT_TRUE(shown("Canvas/FailedFirst"));
    EXPECT_FALSE(shown("Canvas/CompleteFirst"));
}

// A second report while the first loss plays out does not rewrite why it was lost.
TEST_F(LevelManagerTest, TheFailedPanelsTellTheFirstCauseReported) {
    open();
    level->reportLoss(LossCause::TimeUp);
    // Comes while the first loss is playing out. Both panels must still give the reason that
    // belongs to TimeUp.
    level->reportLoss(LossCause::ProtectedKilled);
    engine.stepSeconds(3.1f);
    ASSERT_TRUE(shown("Canvas/FailedSecond"));
    for (const char* label : {"Canvas/FailedFirst/Reason", "Canvas/FailedSecond/Reason"})
        EXPECT_EQ(component<engine::Text>(label).text, "Time ran out") << label;
}

TEST_F(LevelManagerTest, TimerTicksOncePerSecondWithCountDownAndTimeOut) {
    struct Case {
        float startTime;
        std::string shownAfterTick;
        bool red;
        bool beep;
        bool lost;
    };
    // Each row gives the time before a single tick and what that tick must lead to. From 65 it
    // falls to 64, written as 01:04; from 16 to 15, which is red and beeps; from 1 to 0, which
    // loses the level and plays the failed sound once.
    const Case cases[] = {
        {65.0f, "01:04", false, false, false},
        {16.0f, "00:15", true, true, false},
        {1.0f, "00:00", false, false, true},
        {0.0f, "00:-01", false, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("timer at " + std::to_string(c.startTime));
        engine::Engine fresh;
        testsupport::prepareHeadlessGame(fresh);
        fresh.loader().loadScene("scenes/rooftop.json");
        fresh.stepFrames(1);
        LevelManager& controller = *LevelManager::_instance;
        // Set after the scene has started, because the start writes the level's own time. The
        // second stepped next then holds one tick.
        controller.LevelTime = c.startTime;
        fresh.stepSeconds(1.0f);
        auto& label = *fresh.find("Canvas/InputPanel/Timer/TimerText")->getComponent<engine::Text>();
        EXPECT_EQ(label.text, c.shownAfterTick);
        EXPECT_EQ(label.color == glm::vec4(1, 0, 0, 1), c.red);
        EXPECT_EQ(fresh.service<engine::AudioSystem>().playCount("beep") > 0, c.beep);
        EXPECT_EQ(GameManager::Instance().GameStatus == "Loose", c.lost);
        EXPECT_EQ(fresh.service<engine::AudioSystem>().playCount("failed"), c.lost ? 1 : 0);
    }
}

TEST_F(LevelManagerTest, TimeOutEndsTheTimerAndFailsTheLevel) {
    open();
    // The level's full 60 seconds when opened by itself, so the loss comes from the timer with no
    // report from the test.
    engine.stepSeconds(60.0f);
    EXPECT_EQ(GameManager::Instance().GameStatus, "Loose");
    EXPECT_EQ(timerText(), "00:00");
    engine.stepSeconds(4.0f);
    EXPECT_TRUE(shown("Canvas/FailedSecond"));
    EXPECT_EQ(timerText(), "00:00") << "the level end cancels the timer";
}

TEST_F(LevelManagerTest, PauseFreezesTimerAndEndSequenceUntilResume) {
    open();
    click("Canvas/InputPanel/PauseButton");
    EXPECT_FALSE(LevelManager::enableCrossHair);
    EXPECT_EQ(engine.time().timeScale(), 0.0f);
    EXPECT_EQ(plays("click"), 1);
    level->Objectives = 0;
    // The win is decided while the clock stands. Ten engine seconds then bring no panel and take
    // nothing off the 60 seconds, and the first panel still needs its full second after the
    // resume.
    level->OnLevelCheck();
    engine.stepSeconds(10.0f);
    EXPECT_FLOAT_EQ(level->LevelTime, 60.0f);
    EXPECT_FALSE(shown("Canvas/CompleteFirst"));

    // Makes the panel active by hand, so this test depends on what the resume button does and not
    // on how pausing brings the panel up.
    object("Canvas/PausePanel").setActive(true);
    click("Canvas/PausePanel/ResumeButton");
    EXPECT_TRUE(LevelManager::enableCrossHair);
    engine.stepSeconds(1.05f);
    EXPECT_TRUE(shown("Canvas/CompleteFirst"));
}

TEST_F(LevelManagerTest, InstructionsPauseTimeAndAudioBeforeAnyEpisodeTableIsWritten) {
    open();
    // Called with no episode keys in the store, so the help must not depend on them. Clock and
    // audio are stopped together and must be released together by HideInstruction.
    level->ShowInstruction();
    EXPECT_EQ(engine.time().timeScale(), 0.0f);
    EXPECT_TRUE(engine.service<engine::AudioSystem>().paused());
    EXPECT_TRUE(shown("Canvas/Instructions"));
    level->HideInstruction();
    EXPECT_EQ(engine.time().timeScale(), 1.0f);
    EXPECT_FALSE(engine.service<engine::AudioSystem>().paused());
    EXPECT_FALSE(shown("Canvas/Instructions"));
}

TEST_F(LevelManagerTest, SoundSwitchOffSilencesEveryGate) {
    // A value of 1 switches the sound off. It is set before the scene opens, because the ambience
    // starts with the scene and has to be held back as well.
    prefs().setInt("PlayerState", 1);
    open();
    click("Canvas/InputPanel/PauseButton");
    level->Objectives = 0;
    level->OnLevelCheck();
    EXPECT_EQ(plays("cityAmbience") + plays("click") + plays("complete"), 0);
    // The value is read again for each sound, so the next click is heard with the scene still
    // open.
    prefs().setInt("PlayerState", 0);
    click("Canvas/InputPanel/PauseButton");
    EXPECT_EQ(plays("click"), 1) << "switching back needs no re-registration";
}

TEST_F(LevelManagerTest, ScopePressesToggleTheDisplayAndBringTheZoomBack) {
    open();
    auto& input = component<engine::ShooterInput>("Player1");
    auto& slider = component<engine::Slider>("Canvas/InputPanel/ZoomSlider");

    click("Canvas/InputPanel/ZoomButton");
    EXPECT_TRUE(shown("Canvas/InputPanel/ZoomSlider"));
    EXPECT_TRUE(shown("Canvas/ScopeImage"));
    EXPECT_TRUE(input.gun->scoped());

    // The slider moves freely between steps, and the fraction is cut off: 1.7 gives level 1, where
    // rounding would give 2. The field of view comes from index 2, one above the zoom level.
    slider.setValue(1.7f);
    EXPECT_EQ(input.rememberedZoom(), 1);
    EXPECT_EQ(input.gun->zoomLevel(), 1);
    EXPECT_FLOAT_EQ(input.gun->fieldOfView(), input.gun->zoomFieldsOfView[2]);

    click("Canvas/InputPanel/ZoomButton");
    EXPECT_FALSE(shown("Canvas/InputPanel/ZoomSlider"));
    EXPECT_FALSE(shown("Canvas/ScopeImage"));
    // Closing the scope puts the slider and the gun back to 0 together, so the two agree when it
    // is opened again.
    EXPECT_FLOAT_EQ(slider.value(), 0.0f);
    EXPECT_EQ(input.gun->zoomLevel(), 0);
    EXPECT_FALSE(input.gun->scoped());
}

TEST_F(LevelManagerTest, ResultButtonsLeaveThroughTheLevelSelectionOrForTheHub) {
    // The names get the places 0, 1 and 2, and takePending() tells which place a button asked for.
    // No frame is stepped after the clicks, so no scene is really changed and the same file can
    // stand behind all three.
    engine.scenes().setBuildOrder({{"Kill 2 Gangster On RoofTop", "scenes/rooftop.json"},
                                   {"3 - LevelSelect", "scenes/rooftop.json"},
                                   {"2 - MainMenu", "scenes/rooftop.json"}});
    enterFromSelection(1, 0, 0);
    // Three levels in the episode make index 2 the last. The first press of Next goes from 1 to 2,
    // and the second has nowhere further to go and stays at 2.
    prefs().setInt("CurrentLevelLength0", 3);
    open();
    object("Canvas/CompleteButtons").setActive(true);

    click("Canvas/CompleteButtons/NextButton");
    EXPECT_EQ(prefs().getInt("0CurrentLevel"), 2) << "the episode's next level, which lies in another scene";
    EXPECT_TRUE(shown("Canvas/Loading"));
    EXPECT_FALSE(shown("Canvas/InputPanel"));
    EXPECT_EQ(engine.scenes().takePending(), 1);

    click("Canvas/CompleteButtons/NextButton");
    EXPECT_EQ(prefs().getInt("0CurrentLevel"), 2)
        << "after the episode's last level the selection opens on it";
    EXPECT_EQ(engine.scenes().takePending(), 1);

    object("Canvas/FailedButtons").setActive(true);
    click("Canvas/FailedButtons/RetryButton");
    EXPECT_EQ(prefs().getInt("0CurrentLevel"), 2) << "retry keeps the level chosen";
    EXPECT_EQ(engine.scenes().takePending(), 1);
    prefs().setInt("Episod", 9);
    click("Canvas/FailedButtons/RetryButton");
    EXPECT_EQ(engine.scenes().takePending(), 1)
        << "a profile naming no episode still leaves the result screen";

    // Cleared first, so that the 1 found after the click must have been set by the menu button.
    GameManager::Instance().SessionStatus = 0;
    click("Canvas/CompleteButtons/MenuButton");
    EXPECT_EQ(GameManager::Instance().SessionStatus, 1);
    EXPECT_EQ(engine.scenes().takePending(), 2);
}

TEST_F(LevelManagerTest, HeadShotBadgeHidesAfterOneAndAHalfSecondsAndAtTheLevelEnd) {
    open();
    level->HeadShot();
    EXPECT_TRUE(shown("Canvas/HeadShotBadge"));
    EXPECT_TRUE(shown("Canvas/MoneyReward"));
    engine.stepSeconds(1.55f);
    EXPECT_FALSE(shown("Canvas/HeadShotBadge"));

    level->HeadShot();
    // The badge was shown again just before the win, and its own 1.5 seconds have not passed at
    // 1.05. It is therefore the level end that hides it, not its timer.
    level->Objectives = 0;
    level->OnLevelCheck();
    engine.stepSeconds(1.05f);
    EXPECT_FALSE(shown("Canvas/HeadShotBadge")) << "the result panels come up without the badges";
    EXPECT_FALSE(shown("Canvas/MoneyReward"));
}

TEST_F(LevelManagerTest, ALevelOutsideTheTableActivatesNothing) {
    // Index 5 lies past the entries of the rooftop scene. The start has to leave both levels
    // hidden and write to the log instead of reading beyond the table.
    enterFromSelection(5, 0, 0);
    open();
    EXPECT_FALSE(shown("Levels/Level1"));
    EXPECT_FALSE(shown("Levels/Level2"));
    EXPECT_EQ(level->Objectives, 0);
    EXPECT_TRUE(engine.log().contains("outside the level table"));
}

TEST_F(LevelManagerTest, ASecondSceneKeepsTheFirstClickPlayer) {
    engine.scenes().load("Kill 2 Gangster On RoofTop");
    engine.stepFrames(2);
    engine::GameObject* first = engine.find("ButtonSFX");
    ASSERT_NE(first, nullptr);
    // The same scene again brings a second ButtonSFX with it. The object from the first load must
    // survive, at the same address, and the newcomer must go.
    engine.scenes().load("Kill 2 Gangster On RoofTop");
    engine.stepFrames(2);
    EXPECT_EQ(engine.find("ButtonSFX"), first);
    EXPECT_EQ(engine.findAllWithTag("GameController").size(), 1u);
    int players = 0;
    // find() would return one object even if there were two, so the roots are counted by name.
    for (engine::GameObject* root : engine.roots()) players += root->name() == "ButtonSFX" ? 1 : 0;
    EXPECT_EQ(players, 1);
}

}  // namespace
