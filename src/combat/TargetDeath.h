#pragma once

#include <string>
#include <vector>

#include "platform/animation/Animator.h"
#include "platform/core/Component.h"

// Plays one of its death animations, picked at random, each time its object becomes active.
class TargetDeath : public engine::Component {
    SNIPER_COMPONENT(TargetDeath)

public:
    void onEnable() override;

private:
    std::vector<std::string> DeathTriggerName{"Death1", "Death2", "Death3", "Death4",
                                              "Death5", "Death6", "Death7"};
    engine::Ref<engine::Animator> anim;
};
