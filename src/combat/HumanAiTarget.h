#pragma once

#include "combat/TargetPursuer.h"

// A walker that pursues the object tagged "target2" over the navigation mesh
// until it stands within reach, then faces it.
class HumanAiTarget : public TargetPursuer {
    SNIPER_COMPONENT(HumanAiTarget)

public:
    HumanAiTarget() : TargetPursuer("target2") {}

private:
    void showReach(engine::Animator& animator, bool inReach) override;
};
