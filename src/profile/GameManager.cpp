/*
 * Creates the one session object on first use and never deletes it.
 */
#include "profile/GameManager.h"

GameManager* GameManager::instance = nullptr;

GameManager& GameManager::Instance() {
    if (!instance) instance = new GameManager();
    return *instance;
}
