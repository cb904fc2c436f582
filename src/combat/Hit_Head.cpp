#include "combat/Hit_Head.h"

#include "level/LevelManager.h"
#include "profile/PlayerPrefManager.h"

void Hit_Head::onDamageDealt() {
    if (LevelManager* level = LevelManager::_instance.get()) level->HeadShot();
    PlayerPrefManager::SetHeadShoot(PlayerPrefManager::GetHeadShoot() + 1);
}
