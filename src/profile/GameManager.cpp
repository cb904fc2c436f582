/*
 * Builds the session object on first use; a reset assigns over it, so references from Instance()
 * stay valid.
 */
#include "profile/GameManager.h"

#include "platform/core/ClassWideState.h"

GameManager* GameManager::instance = nullptr;

void GameManager::resetClassWideState() { Instance() = GameManager(); }

namespace {
const engine::ClassWideState::Owner kClassWideState(&GameManager::resetClassWideState);
}  // namespace

GameManager& GameManager::Instance() {
    if (!instance) instance = new GameManager();
    return *instance;
}
