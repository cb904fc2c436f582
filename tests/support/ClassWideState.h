#pragma once

#include "combat/LockAtPlayer.h"
#include "level/LevelManager.h"
#include "missions/OnEnableAndDisableCutScene.h"
#include "profile/Data.h"
#include "profile/GameManager.h"

namespace testsupport {

// The game's class-wide values outlive every engine, so each test starts them as a fresh launch does.
inline void resetClassWideState() {
    GameManager& session = GameManager::Instance();
    session.CurrentLevel = 1;
    session.GameStatus.clear();
    session.SessionStatus = 0;
    LevelManager::LevelEnd = false;
    LevelManager::caution = false;
    LevelManager::enableCrossHair = false;
    LockAtPlayer::Died = false;
    OnEnableAndDisableCutScene::IsFirst = false;
    OnEnableAndDisableCutScene::IsCompanionFirst = false;
    Data::AdType = 0;
}

}  // namespace testsupport
