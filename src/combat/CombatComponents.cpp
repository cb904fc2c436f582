/*
 * Registers the combat component types with the engine's registry in a single call. Every type is
 * a template argument of `add`, so its header has to be included here too, and a new component
 * needs both an include and an `add` line.
 */
#include "combat/CombatComponents.h"

#include "combat/ActivateGunScipt.h"
#include "combat/CarHealth.h"
#include "combat/CustomDamager.h"
#include "combat/DamageManager.h"
#include "combat/DamageOpponent.h"
#include "combat/Enemy.h"
#include "combat/EnemyManger.h"
#include "combat/EnemySpawner.h"
#include "combat/Firing.h"
#include "combat/GunLoadout.h"
#include "combat/GunTable.h"
#include "combat/Hit_Body.h"
#include "combat/Hit_Head.h"
#include "combat/HumanAiTarget.h"
#include "combat/LockAtPlayer.h"
#include "combat/LookAtBullet.h"
#include "combat/LookAtEnemey.h"
#include "combat/OnCollisionEnterPolice.h"
#include "combat/OpponentHealth.h"
#include "combat/TargetDeath.h"
#include "combat/UpdateBullet.h"
#include "combat/ZombieAI_Agent.h"
#include "combat/ZombieLookAtPlayer.h"
#include "platform/core/ComponentRegistry.h"

void registerCombatComponents(engine::ComponentRegistry& registry) {
    registry.add<ActivateGunScipt>();
    registry.add<CarHealth>();
    registry.add<CustomDamager>();
    registry.add<DamageManager>();
    registry.add<DamageOpponent>();
    registry.add<Enemy>();
    registry.add<EnemyManger>();
    registry.add<EnemySpawner>();
    registry.add<Firing>();
    registry.add<GunLoadout>();
    registry.add<GunTable>();
    // The zone types CarHealth and CustomDamager derive from this one yet are added before it: the
    // list runs by name, not by inheritance, and each derived type has its own entry.
    registry.add<Hit_Body>();
    registry.add<Hit_Head>();
    registry.add<HumanAiTarget>();
    registry.add<LockAtPlayer>();
    registry.add<LookAtBullet>();
    registry.add<LookAtEnemey>();
    registry.add<OnCollisionEnterPolice>();
    registry.add<OpponentHealth>();
    registry.add<TargetDeath>();
    registry.add<UpdateBullet>();
    registry.add<ZombieAI_Agent>();
    registry.add<ZombieLookAtPlayer>();
}
