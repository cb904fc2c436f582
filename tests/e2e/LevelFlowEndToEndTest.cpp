/*
 * Plays the game across whole scenes with scripted input and checks, after each stretch, the
 * active scene, the objects shown and the stored numbers. The fixture starts its tests on the
 * level selection with the opening card closed, and play() hands over a script whose effects the
 * following checks read. Progress travels between scenes in the preference store, so the steps of
 * a test build on each other: a win raises CompletedLevel and the skull count, and the next visit
 * to the selection opens a level and pays rewards from them.
 */
#include <gtest/gtest.h>

#include <string>

#include "app/ScriptedInput.h"
#include "level/LevelManager.h"
#include "platform/core/PrefStore.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "profile/GameManager.h"
#include "support/GameFixture.h"

namespace {

const char* const kPlay = "click Canvas/Objective/PlayButton\nwait 1\n";
const char* const kNext = "click Canvas/CompleteButtons/NextButton\nwait 1\n";

// From the level selection through the levels and back, as a person clicks through them: every
// button pressed where it is drawn, every opponent shot through the scope, all through the input router.
class LevelFlowEndToEndTest : public GameFixture {
protected:
    void SetUp() override {
        GameFixture::SetUp();
        engine.scenes().load("3 - LevelSelect");
        engine.stepFrames(2);
        // The selection's first visit of a run shows a house card, closed as a player closes it.
        play("wait 2.2\nclick AdInterstitial/Card/CloseButton\nwait 0.3\n");
    }

    void play(const std::string& lines, float maxSeconds = 90.0f) {
        playScript(lines, "flow.input", maxSeconds);
    }

    // Builds one aimed shot per opponent, numbered from 1 as the scene names them, and waits 1.5
    // seconds after each. The closing wait of 5 seconds leaves room for the result panels, so
    // callers can check the buttons and the payout at once.
    static std::string headShots(const std::string& level, int gangsters) {
        std::string lines;
        for (int g = 1; g <= gangsters; ++g)
            lines += "aim Levels/" + level + "/Gangster" + std::to_string(g) +
                     "/Hips/Torso/Head\nfire\nwait 1.5\n";
        return lines + "wait 5\n";
    }

    std::string scene() { return engine.scenes().activeName(); }
    int stored(const std::string& key) { return prefs().getInt(key); }
    // Takes the level index counted from 0, as the stored keys do, while the list objects count
    // from 1: levelOpen(1) looks at the button named Level2.
    bool levelOpen(int k) {
        return component<engine::Button>("Canvas/Missions/List/Episode1/Level" + std::to_string(k + 1))
            .interactable;
    }
    bool badge(const char* rank) { return shown(std::string("Canvas/Objective/Rank/") + rank); }
};

TEST_F(LevelFlowEndToEndTest, EachWinOpensTheNextLevelThroughTheSelectionAndPaysItsRewardsOnce) {
    ASSERT_EQ(scene(), "3 - LevelSelect");
    EXPECT_FALSE(levelOpen(1));
    play(kPlay);
    ASSERT_EQ(scene(), "Kill 2 Gangster On RoofTop");
    EXPECT_TRUE(shown("Levels/Level1"));
    EXPECT_EQ(LevelManager::_instance->Objectives, 2);
    play("key H\nwait 0.3\n");
    EXPECT_EQ(engine.time().timeScale(), 0.0f) << "the help holds a level entered from the selection too";
    play("key H\nwait 0.3\n");
    EXPECT_EQ(engine.time().timeScale(), 1.0f);

    play(headShots("Level1", 2));
    ASSERT_TRUE(shown("Canvas/CompleteButtons"));
    EXPECT_EQ(stored("MenDie"), 2) << "kills are counted in a level entered from the selection";
    EXPECT_EQ(stored("LevelStar00"), 3);
    EXPECT_EQ(stored("SkullCounting0"), 3);
    EXPECT_EQ(stored("CompletedLevel"), 1);
    EXPECT_EQ(stored("gold"), 10);
    // Two kills at 30 each and the level's own 50 make 110. The amount is in the store only once
    // the second result panel is up, which is why CompleteButtons is asserted first.
    EXPECT_EQ(stored("money"), 2 * 30 + 50);

    play(kNext);
    ASSERT_EQ(scene(), "3 - LevelSelect");
    EXPECT_EQ(stored("0CurrentLevel"), 1) << "the selection opens on the next level";
    EXPECT_TRUE(levelOpen(1));
    EXPECT_FALSE(levelOpen(2));
    EXPECT_TRUE(component<engine::Image>("Canvas/Missions/List/Episode1/Level1/Star3").enabled());
    EXPECT_TRUE(badge("Sliver"));
    play("wait 5\n");
    EXPECT_NE(component<engine::Text>("Canvas/Objective/Statement").text.find("Three more gangsters"),
              std::string::npos)
        << "a second visit types its statement too";
    // The first win left SkullCounting0 at 3, and this visit to the selection turns that into the
    // reward: gold goes from 10 to 11. The flag SkullCounting01 keeps later visits from paying it
    // again.
    EXPECT_EQ(stored("SkullCounting01"), 1) << "three skulls claim the first reward";
    EXPECT_EQ(stored("gold"), 11);

    play(kPlay);
    ASSERT_EQ(scene(), "Kill 2 Gangster On RoofTop");
    EXPECT_TRUE(shown("Levels/Level2")) << "the rooftop's own second entry";
    EXPECT_FALSE(shown("Levels/Level1"));
    play(headShots("Level2", 3));
    ASSERT_TRUE(shown("Canvas/CompleteButtons"));
    // This level gives 2 stars, which brings the skull count from 3 to the 5 that the next visit
    // to the selection rewards.
    EXPECT_EQ(stored("LevelStar01"), 2);
    EXPECT_EQ(stored("CompletedLevel"), 2);
    EXPECT_EQ(stored("gold"), 11 + 20);

    play(kNext);
    ASSERT_EQ(scene(), "3 - LevelSelect");
    EXPECT_EQ(stored("0CurrentLevel"), 2);
    EXPECT_TRUE(badge("Golden"));
    EXPECT_EQ(stored("SkullCounting02"), 1) << "five skulls claim the second reward";
    // The sum in order of payment: 60 for two kills, 50 for the first level, 90 for three kills,
    // 100 for the second level and 500 for the second skull reward, 800 in all.
    EXPECT_EQ(stored("money"), 2 * 30 + 50 + 3 * 30 + 100 + 500);
    EXPECT_EQ(stored("SkullCounting01"), 1);
    EXPECT_EQ(stored("gold"), 31) << "the first reward is not paid again";

    play(kPlay);
    ASSERT_EQ(scene(), "Save Woman Before Get Killed");
    EXPECT_TRUE(shown("Levels/Street"));
    EXPECT_EQ(GameManager::Instance().SessionStatus, 1);

    play("wait 1\nkey Escape\nwait 0.3\nclick Canvas/PausePanel/MenuButton\nwait 1\n");
    EXPECT_EQ(scene(), "2 - MainMenu");
}

TEST_F(LevelFlowEndToEndTest, BackLeavesForTheHubAndTheHubComesBack) {
    play("click Canvas/BackButton\nwait 1\n");
    ASSERT_EQ(scene(), "2 - MainMenu");
    EXPECT_FALSE(shown("Loading")) << "the overlay leaves with the load";
}

TEST_F(LevelFlowEndToEndTest, RetryAfterALossReplaysTheSameLevelFromTheSelection) {
    play(kPlay);
    ASSERT_EQ(scene(), "Kill 2 Gangster On RoofTop");
    // The loss is reported directly, so the test need not wait for the clock to run out. The 3.5
    // seconds that follow cover both failed panels, after which the retry button can be clicked.
    LevelManager::_instance->reportLoss(LossCause::TimeUp);
    play("wait 3.5\nclick Canvas/FailedButtons/RetryButton\nwait 1\n");
    ASSERT_EQ(scene(), "3 - LevelSelect");
    EXPECT_EQ(stored("0CurrentLevel"), 0);
    EXPECT_EQ(stored("CompletedLevel"), 0) << "a loss completes nothing";
    play(kPlay);
    ASSERT_EQ(scene(), "Kill 2 Gangster On RoofTop");
    EXPECT_TRUE(shown("Levels/Level1"));
    EXPECT_EQ(LevelManager::_instance->Objectives, 2);
    // The status of the lost try must be cleared by the new entry, or the replayed level would
    // start out already lost.
    EXPECT_EQ(GameManager::Instance().GameStatus, "");
}

TEST_F(LevelFlowEndToEndTest, ALockedLevelOpensTheLockPanelAndNeverStarts) {
    play("click Canvas/Missions/List/Episode1/Level3/Lock\nwait 0.5\n");
    EXPECT_TRUE(shown("Canvas/LockPanel"));
    play("click Canvas/LockPanel/Dialog/CloseButton\nwait 0.5\n");
    EXPECT_FALSE(shown("Canvas/LockPanel"));
    // Writes the choice of the third level straight into the store, past the lock in the list.
    // With nothing completed the play button must still refuse it, so the scene stays and no
    // loading overlay appears.
    prefs().setInt("0CurrentLevel", 2);
    play(kPlay);
    EXPECT_EQ(scene(), "3 - LevelSelect");
    EXPECT_FALSE(shown("Loading"));
}

}  // namespace
