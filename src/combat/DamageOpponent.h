#pragma once

#include "platform/core/Component.h"

// On an opponent's attacking body part: stops its owner's attack once the
// touched victim is dead.
class DamageOpponent : public engine::Component {
    SNIPER_COMPONENT(DamageOpponent)

public:
    void onCollisionEnter(engine::GameObject& other) override;
};
