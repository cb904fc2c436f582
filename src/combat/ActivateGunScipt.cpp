/*
 * Switches on one gun model when the component is enabled, its index taken from the profile or
 * from the scene.
 */
#include "combat/ActivateGunScipt.h"

#include "platform/core/GameObject.h"
#include "profile/GameManager.h"
#include "profile/PlayerPrefManager.h"

using engine::field;

namespace {
constexpr int kFromLevelSelection = 1;
}

void ActivateGunScipt::reflect(engine::FieldVisitor& v) {
    field(v, "guns", guns);
    field(v, "GunNumber", GunNumber, engine::within(0, static_cast<double>(guns.size()) - 1));
}

// The other models are left as the scene has them.
void ActivateGunScipt::onEnable() {
    const bool chosenInMenu = GameManager::Instance().SessionStatus == kFromLevelSelection;
    const int index = chosenInMenu ? PlayerPrefManager::GetCurrentGun() : GunNumber;
    // With three models only 0 to 2 are accepted; another index, or an empty slot, shows no model.
    if (index < 0 || index >= static_cast<int>(guns.size())) return;
    if (engine::GameObject* model = guns[index].get()) model->setActive(true);
}
