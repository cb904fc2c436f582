/*
 * Drives a tutorial of three instructions and checks which one is on screen, when the next one
 * comes and what the last one does to the level. ShowInstruction(n) reports that action n was
 * done; it counts only while instruction n is shown, and then starts a three-second gap. After the
 * gap the next instruction appears or, after the last, one objective is taken off the level, which
 * may win it. The tests step to 2.9 and then 3.05 seconds to pin the gap from both sides.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "level/GameTutorial.h"
#include "level/LevelManager.h"
#include "platform/core/SceneLoader.h"
#include "profile/GameManager.h"
#include "support/GameFixture.h"

namespace {

// A three-step tutorial added to the shipped level, whose controller carries the "GameController" tag.
class GameTutorialTest : public GameFixture {
protected:
    void SetUp() override {
        GameFixture::SetUp();
        engine.loader().loadScene("scenes/rooftop.json");
        engine.stepFrames(1);
        level = LevelManager::_instance.get();
        ASSERT_NE(level, nullptr);
        // With a single objective left, finishing the tutorial alone is enough to win; a test that
        // wants the level to go on raises this number.
        level->Objectives = 1;

        panel = &engine.createObject("MsgPanel");
        // The panel and the instructions start hidden, so that whatever is seen after the next
        // frame was shown by the tutorial itself.
        panel->setActive(false);
        tutorial = engine.createObject("Tutorial").addComponent<GameTutorial>();
        tutorial->MsgPanel = panel;
        for (int i = 0; i < 3; ++i) {
            engine::GameObject& step = engine.createObject("Instruction" + std::to_string(i + 1));
            step.setActive(false);
            tutorial->Instruction.push_back(&step);
        }
        // Gives the tutorial a frame to start in, which brings up the first instruction. The list
        // has to be filled before that.
        engine.stepFrames(1);
    }

    // Which instructions are on screen, e.g. "1" or "" between them.
    std::string onScreen() const {
        std::string shown;
        for (std::size_t i = 0; i < tutorial->Instruction.size(); ++i)
            if (tutorial->Instruction[i]->activeSelf()) shown += std::to_string(i + 1);
        return shown;
    }
    void wait(float seconds) { engine.stepSeconds(seconds); }

    LevelManager* level = nullptr;
    engine::GameObject* panel = nullptr;
    GameTutorial* tutorial = nullptr;
};

TEST_F(GameTutorialTest, WalksThroughTheInstructionsInTurn) {
    EXPECT_EQ(onScreen(), "1");
    EXPECT_TRUE(panel->activeSelf());

    tutorial->ShowInstruction(2);
    EXPECT_EQ(onScreen(), "1") << "an action out of turn is ignored";

    // A stopped clock stands for an instruction that holds the game. Finishing the step must set
    // the scale back to 1, otherwise the three-second gap below would never pass.
    engine.time().setTimeScale(0.0f);
    tutorial->ShowInstruction(1);
    EXPECT_EQ(onScreen(), "");
    EXPECT_FALSE(panel->activeSelf());
    EXPECT_FLOAT_EQ(engine.time().timeScale(), 1.0f);

    // Sent while no instruction is up. If it were remembered, instruction 2 would be done as soon
    // as it appeared.
    tutorial->ShowInstruction(2);
    wait(2.9f);
    EXPECT_EQ(onScreen(), "") << "the next instruction waits three seconds";
    wait(0.15f);
    EXPECT_EQ(onScreen(), "2");
    EXPECT_TRUE(panel->activeSelf());

    tutorial->ShowInstruction(1);
    EXPECT_EQ(onScreen(), "2") << "an action that arrived during the pause was not taken";
    tutorial->ShowInstruction(2);
    wait(3.05f);
    EXPECT_EQ(onScreen(), "3");
}

TEST_F(GameTutorialTest, TheLastInstructionCompletesOneObjective) {
    for (int step = 1; step <= 2; ++step) {
        tutorial->ShowInstruction(step);
        wait(3.05f);
    }
    tutorial->ShowInstruction(3);
    wait(2.9f);
    EXPECT_EQ(level->Objectives, 1);
    EXPECT_EQ(GameManager::Instance().GameStatus, "");
    // Brings the gap to 3.05 seconds. The objective goes from 1 to 0 and the level is won in the
    // same stretch, with no extra call from the test.
    wait(0.15f);
    EXPECT_EQ(onScreen(), "");
    EXPECT_FALSE(panel->activeSelf());
    EXPECT_EQ(level->Objectives, 0);
    EXPECT_EQ(GameManager::Instance().GameStatus, "Win");

    tutorial->ShowInstruction(4);
    wait(3.05f);
    EXPECT_EQ(level->Objectives, 0) << "nothing follows the last instruction";
}

TEST_F(GameTutorialTest, AnotherOpenObjectiveKeepsTheLevelRunning) {
    // Replaces the 1 from SetUp: the tutorial takes one away and the other keeps the level
    // undecided.
    level->Objectives = 2;
    for (int step = 1; step <= 3; ++step) {
        tutorial->ShowInstruction(step);
        wait(3.05f);
    }
    EXPECT_EQ(level->Objectives, 1);
    EXPECT_EQ(GameManager::Instance().GameStatus, "");
    EXPECT_FALSE(LevelManager::LevelEnd);
}

}  // namespace
