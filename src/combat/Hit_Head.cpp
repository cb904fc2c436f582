/*
 * Raises the profile's head-shot count even when there is no level manager to notify.
 */
#include "combat/Hit_Head.h"

#include "level/LevelManager.h"
#include "profile/PlayerPrefManager.h"
#include "profile/Saturating.h"

void Hit_Head::onDamageDealt() {
    if (LevelManager* level = LevelManager::_instance.get()) level->HeadShot();
    PlayerPrefManager::SetHeadShoot(saturatingAdd(PlayerPrefManager::GetHeadShoot(), 1));
}
