/*
 * Plays whole levels from input scripts and checks what the player ends up with: the status, the
 * money and gold stored, and the panels on screen. The shared play helper loads the scene, then
 * steps the engine at 60 frames a second until the script ends, the game quits or time runs out.
 * The tests judge the state left behind by that run.
 */
#include <gtest/gtest.h>

#include "app/ScriptedInput.h"
#include "combat/DamageManager.h"
#include "level/ScoreManager.h"
#include "platform/core/PrefStore.h"
#include "platform/ui/Gui.h"
#include "profile/GameManager.h"
#include "profile/PlayerPrefManager.h"
#include "support/GameFixture.h"

namespace {

const std::string kScripts = std::string(SNIPER_TEST_ASSETS) + "/../tests/e2e/";

// Plays a level scene opened by itself with one of the repository's input scripts,
// through real ray casts, physics contacts and navigation.
class LevelEndToEndTest : public GameFixture {
protected:
    void play(const std::string& scene, const std::string& script, float maxSeconds) {
        engine.scenes().load(scene);
        engine::ScriptedInput input(engine, engine::InputScript::load(kScripts + script));
        // The limit uses unscaled time, so slowing the game clock cannot stretch it. Reaching it
        // is not reported here; only a script's own failure is, and the checks on the outcome are
        // left to the caller.
        while (!input.finished() && !engine.quitRequested() && engine.time().unscaledTime() < maxSeconds)
            engine.step(1.0f / 60.0f);
        EXPECT_FALSE(input.failed()) << input.failure();
    }

    // Matches part of a text among the labels the Gui has drawn, so the caller need not know which
    // object shows it.
    bool labelDrawn(const std::string& fragment) {
        for (const auto& label : engine.service<engine::Gui>().drawn())
            if (label.text.find(fragment) != std::string::npos) return true;
        return false;
    }
};

TEST_F(LevelEndToEndTest, RooftopGangstersShotInHeadAndBodyWinTheLevel) {
    play("Kill 2 Gangster On RoofTop", "rooftop_win.input", 30.0f);
    EXPECT_EQ(GameManager::Instance().GameStatus, "Win");
    EXPECT_EQ(prefs().getInt("HeadShoot"), 1);
    // Two kills at 30 each and 50 on top make 110. The lost level below pays 30 for its one kill
    // and nothing more.
    EXPECT_EQ(prefs().getInt("money"), 2 * 30 + 50);
    EXPECT_EQ(prefs().getInt("gold"), 10);
    EXPECT_TRUE(shown("Canvas/CompleteSecond"));
    EXPECT_TRUE(shown("Canvas/CompleteButtons"));
    EXPECT_FALSE(shown("Canvas/InputPanel"));
    ScoreManager& score = component<ScoreManager>("GameController");
    EXPECT_GT(score.BestDistance, 70.0f);
    EXPECT_GT(score.Score, 2 * 10 * 8) << "points grow with the distance of each kill";
    // One more frame lets the screen draw the final score before its label is searched for.
    engine.step(1.0f / 60.0f);
    EXPECT_TRUE(labelDrawn("SCORE " + std::to_string(score.Score)));
}

TEST_F(LevelEndToEndTest, ZombiesReachTheWomanAndOnlyTheKillIsPaid) {
    play("Save Woman Before Get Killed", "street_loss.input", 60.0f);
    EXPECT_EQ(GameManager::Instance().GameStatus, "Loose");
    EXPECT_EQ(prefs().getInt("money"), 30);
    EXPECT_EQ(prefs().getInt("gold"), 0);
    EXPECT_TRUE(shown("Canvas/FailedSecond"));
    EXPECT_FALSE(shown("Canvas/CompleteFirst"));
}

}  // namespace
