#pragma once

#include "combat/TargetPursuer.h"

// A zombie that walks over the navigation mesh to the protected character
// (tag "target") and attacks it once within reach; the attack itself is the
// animation, whose arm colliders deal the damage.
class ZombieAI_Agent : public TargetPursuer {
    SNIPER_COMPONENT(ZombieAI_Agent)

public:
    ZombieAI_Agent() : TargetPursuer("target") {}

private:
    void showReach(engine::Animator& animator, bool inReach) override;
};
