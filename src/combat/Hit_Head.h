#pragma once

#include "combat/Hit_Body.h"

// The head zone: a heavier multiplier, and every hit that reaches a receiver
// shows the head-shot badge and counts in the profile.
class Hit_Head : public Hit_Body {
    SNIPER_COMPONENT(Hit_Head)

public:
    Hit_Head() { DamageMult = 3.0f; }
    bool headZone() const override { return true; }

protected:
    void onDamageDealt() override;
};
