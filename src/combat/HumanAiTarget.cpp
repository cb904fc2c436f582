/*
 * Drives the walking flag as the opposite of being within reach.
 */
#include "combat/HumanAiTarget.h"

void HumanAiTarget::showReach(engine::Animator& animator, bool inReach) {
    animator.SetBool("IsMove", !inReach);
}
