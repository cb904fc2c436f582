/*
 * Fires a randomly picked death trigger each time the object is enabled.
 */
#include "combat/TargetDeath.h"

#include "platform/core/Engine.h"

void TargetDeath::onEnable() {
    anim = gameObject().getComponent<engine::Animator>();
    engine::Animator* animator = anim.get();
    if (!animator) return;
    // Used directly as an index, so it must stay below the size.
    const int pick = engine().random().range(0, static_cast<int>(DeathTriggerName.size()));
    animator->SetTrigger(DeathTriggerName[static_cast<std::size_t>(pick)]);
}
