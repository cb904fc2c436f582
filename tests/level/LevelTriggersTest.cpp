/*
 * Sends tagged bodies into trigger volumes of a running level and checks whether and when the
 * level is lost. PlayedLevel supplies the engine, the bodies and the views of the outcome; the
 * tests add a volume, dispatch an entry and step time forward. A loss shows first in the
 * GameManager status and about a second later in the failed panel with its reason, so the two are
 * checked at different moments.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "level/DeadTriiger.h"
#include "level/GameFailedCaller.h"
#include "level/LevelManager.h"
#include "platform/animation/Animator.h"
#include "platform/core/Engine.h"
#include "platform/core/SceneLoader.h"
#include "platform/ui/Text.h"
#include "profile/GameManager.h"
#include "support/GameFixture.h"

namespace {

// The shipped rooftop level, opened by itself and one frame in.
class PlayedLevel {
public:
    PlayedLevel() {
        testsupport::prepareHeadlessGame(engine);
        engine.loader().loadScene("scenes/rooftop.json");
        engine.stepFrames(1);
        level = LevelManager::_instance.get();
    }

    // Creates a new object at each call, so two entries with the same tag come from two different
    // bodies.
    engine::GameObject& body(const std::string& tag) {
        engine::GameObject& o = engine.createObject(tag + "Body");
        o.setTag(tag);
        return o;
    }
    static const std::string& status() { return GameManager::Instance().GameStatus; }
    // Relies on find() giving null while the panel is not up, which lossReason() also uses to
    // return an empty text.
    bool failedPanelShown() const { return engine.find("Canvas/FailedFirst") != nullptr; }
    std::string lossReason() const {
        const engine::GameObject* label = engine.find("Canvas/FailedFirst/Reason");
        return label ? label->getComponent<engine::Text>()->text : "";
    }

    engine::Engine engine;
    LevelManager* level = nullptr;
};

TEST(GameFailedCallerTest, OpponentsAndVehiclesFailTheLevelOthersDoNot) {
    struct Case {
        const char* tag;
        bool fails;
    };
    for (const Case c : {Case{"Zombie", true}, Case{"Car", true}, Case{"Enemy", true}, Case{"Player", false},
                         Case{"Action", false}}) {
        SCOPED_TRACE(c.tag);
        // A fresh level for each tag, because the status and LevelEnd are global: the last two
        // cases follow three losses and must start from an empty status.
        auto played = std::make_unique<PlayedLevel>();
        ASSERT_NE(played->level, nullptr);
        engine::GameObject& volume = played->engine.createObject("Volume");
        volume.addComponent<GameFailedCaller>();

        played->engine.dispatchTrigger(volume, played->body(c.tag));
        EXPECT_EQ(PlayedLevel::status(), c.fails ? "Loose" : "");
        played->engine.stepSeconds(1.05f);
        EXPECT_EQ(LevelManager::LevelEnd, c.fails);
        EXPECT_EQ(played->failedPanelShown(), c.fails);
        EXPECT_EQ(played->lossReason(), c.fails ? "A target got away" : "");
    }
}

TEST(GameFailedCallerTest, NoOpenObjectiveLeavesTheLevelRunning) {
    PlayedLevel played;
    // Set without calling OnLevelCheck, so no win is under way either, and LevelEnd must stay
    // false for the full two seconds.
    played.level->Objectives = 0;
    engine::GameObject& volume = played.engine.createObject("Volume");
    volume.addComponent<GameFailedCaller>();

    played.engine.dispatchTrigger(volume, played.body("Car"));
    played.engine.stepSeconds(2.0f);
    EXPECT_FALSE(LevelManager::LevelEnd);
    EXPECT_FALSE(played.failedPanelShown());
}

class DeadTriigerTest : public ::testing::Test {
protected:
    void SetUp() override {
        engine::GameObject& civilian = played.engine.createHeld("Civilian");
        // The controller is named between createHeld and release, so the animator already has it
        // when the civilian goes live.
        civilian.addComponent<engine::Animator>()->controller = "civilian";
        played.engine.release(civilian);
        engine::GameObject& volume = played.engine.createObject("Volume");
        volume.addComponent<DeadTriiger>()->Civilian = &civilian;
        // One frame for the new objects to start before a body enters.
        played.engine.stepFrames(1);
        anim = civilian.getComponent<engine::Animator>();
        trigger = &volume;
    }

    void enter(const std::string& tag) { played.engine.dispatchTrigger(*trigger, played.body(tag)); }
    void wait(float seconds) { played.engine.stepSeconds(seconds); }

    PlayedLevel played;
    engine::Animator* anim = nullptr;
    engine::GameObject* trigger = nullptr;
};

// The waits add up from the entry: still Idle at 1.9 seconds, Death at 2.05, status still empty at
// 3.9, lost at 4.05, and the panel up at 5.1. Each delay is thus pinned from both sides, before
// and after its two seconds.
TEST_F(DeadTriigerTest, ActionKillsTheCivilianAfterTwoSecondsAndFailsTwoSecondsLater) {
    enter("Action");
    wait(1.9f);
    EXPECT_EQ(anim->currentState(), "Idle");
    wait(0.15f);
    EXPECT_EQ(anim->currentState(), "Death");
    EXPECT_EQ(PlayedLevel::status(), "");
    wait(1.85f);
    EXPECT_EQ(PlayedLevel::status(), "");
    wait(0.15f);
    EXPECT_EQ(PlayedLevel::status(), "Loose");
    wait(1.05f);
    EXPECT_TRUE(played.failedPanelShown());
    EXPECT_EQ(played.lossReason(), "Someone you had to protect was killed");
}

TEST_F(DeadTriigerTest, OtherBodiesAreIgnored) {
    enter("Player");
    enter("Enemy");
    // Longer than the four seconds an Action body needs to lose the level, so a late reaction
    // would be caught too.
    wait(5.0f);
    EXPECT_EQ(anim->currentState(), "Idle");
    EXPECT_EQ(PlayedLevel::status(), "");
}

TEST_F(DeadTriigerTest, TheVolumeStaysArmed) {
    enter("Action");
    wait(4.1f);
    ASSERT_EQ(PlayedLevel::status(), "Loose");
    ASSERT_FALSE(anim->triggerSet("Dead")) << "the death transition took the first trigger";
    // Emptied so that the status found at the end can come only from the second entry.
    GameManager::Instance().GameStatus.clear();

    enter("Action");
    wait(2.05f);
    // The civilian is already dead, so no transition uses up this trigger and it stays set, where
    // the first one had been consumed.
    EXPECT_TRUE(anim->triggerSet("Dead")) << "a second entry sets the trigger again";
    wait(2.0f);
    EXPECT_EQ(PlayedLevel::status(), "Loose");
}

}  // namespace
