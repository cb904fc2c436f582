/*
 * Dirties the state that several classes keep for the whole process, resets it in one call and
 * checks that each value is back at its starting point. Callbacks subscribed before the reset must
 * be forgotten too.
 */
#include <gtest/gtest.h>

#include "combat/LockAtPlayer.h"
#include "level/LevelManager.h"
#include "missions/OnEnableAndDisableCutScene.h"
#include "platform/core/ClassWideState.h"
#include "profile/Data.h"
#include "profile/GameManager.h"

namespace {

// Every owner registers itself; a class whose reset is missing or incomplete leaves a value behind here.
TEST(ClassWideStateTest, ResettingAllPutsEveryOwnersValuesBackAsAFreshLaunchFindsThem) {
    // Each value set here differs from its fresh one, so a field the reset skips shows up;
    // CurrentLevel starts at 1, not 0.
    GameManager& session = GameManager::Instance();
    session.CurrentLevel = 4;
    session.GameStatus = "Win";
    session.SessionStatus = 1;
    session.IsGameStart = true;
    LevelManager::LevelEnd = LevelManager::caution = LevelManager::enableCrossHair = true;
    LockAtPlayer::Died = true;
    OnEnableAndDisableCutScene::IsFirst = OnEnableAndDisableCutScene::IsCompanionFirst = true;
    Data::AdType = 2;
    int staleCalls = 0;
    Data::SubscribeOnUpdateValue([&] { ++staleCalls; });

    engine::ClassWideState::resetAll();
    // Raised after the reset: a subscription that survived would count up here.
    Data::RaiseOnUpdateValue();

    EXPECT_EQ(session.CurrentLevel, 1);
    EXPECT_EQ(session.GameStatus, "");
    EXPECT_EQ(session.SessionStatus, 0);
    EXPECT_FALSE(session.IsGameStart);
    EXPECT_FALSE(LevelManager::LevelEnd || LevelManager::caution || LevelManager::enableCrossHair);
    EXPECT_FALSE(LockAtPlayer::Died);
    EXPECT_FALSE(OnEnableAndDisableCutScene::IsFirst || OnEnableAndDisableCutScene::IsCompanionFirst);
    EXPECT_EQ(Data::AdType, 0);
    EXPECT_EQ(staleCalls, 0) << "a subscriber of the last run is still called";
}

}  // namespace
