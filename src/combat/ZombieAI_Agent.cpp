/*
 * Keeps the attack and move flags opposite, so reach alone switches between them.
 */
#include "combat/ZombieAI_Agent.h"

void ZombieAI_Agent::showReach(engine::Animator& animator, bool inReach) {
    animator.SetBool("IsAttack", inReach);
    animator.SetBool("IsMove", !inReach);
}
