/*
 * Ends the owner's attack animation once its body part touches a victim that has died. The touched
 * object must carry CustomDamager itself, while the DamageManager may sit on an ancestor, and hp
 * of exactly 0 counts as dead. The attacker's Animator is searched for upward in the same way.
 */
#include "combat/DamageOpponent.h"

#include "combat/CustomDamager.h"
#include "combat/DamageManager.h"
#include "platform/animation/Animator.h"
#include "platform/core/GameObject.h"

namespace {

// The first component of type T on the object or up its ancestor chain.
template <class T>
T* inSelfOrAncestors(engine::GameObject& start) {
    for (engine::GameObject* node = &start; node; node = node->parent())
        if (T* found = node->getComponent<T>()) return found;
    return nullptr;
}

}  // namespace

void DamageOpponent::onCollisionEnter(engine::GameObject& other) {
    if (!other.getComponent<CustomDamager>()) return;
    const DamageManager* victim = inSelfOrAncestors<DamageManager>(other);
    if (!victim || victim->hp > 0) return;
    if (engine::Animator* animator = inSelfOrAncestors<engine::Animator>(gameObject()))
        animator->SetBool("IsAttack", false);
}
