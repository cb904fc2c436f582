#pragma once

#include "combat/Hit_Body.h"

// A zone that an opponent's attacking body part also damages by touching it.
class CustomDamager : public Hit_Body {
    SNIPER_COMPONENT(CustomDamager)

public:
    int damage = 20;
    bool useCustomDamgaer = true;

    void reflect(engine::FieldVisitor& v) override;
    void onCollisionEnter(engine::GameObject& other) override;

private:
    void spawnEffect(const glm::vec3& position);
};
