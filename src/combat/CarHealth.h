#pragma once

#include "combat/Hit_Body.h"
#include "platform/ui/Slider.h"

// A vehicle's zone: an opponent's touch refreshes the vehicle's health bar.
class CarHealth : public Hit_Body {
    SNIPER_COMPONENT(CarHealth)

public:
    bool useCustomDamgaer = true;
    engine::Ref<engine::Slider> HealthBar;

    void reflect(engine::FieldVisitor& v) override;
    void onCollisionEnter(engine::GameObject& other) override;
};
