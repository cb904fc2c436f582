#pragma once

#include <optional>

#include "combat/Hit_Body.h"

// A zone that an opponent's attacking body part also damages by touching it.
class CustomDamager : public Hit_Body {
    SNIPER_COMPONENT(CustomDamager)

public:
    int damage = 20;
    bool useCustomDamgaer = true;
    // Seconds after a contact hit on any zone of the same body during which
    // further contacts on this zone deal nothing; 0 lets every contact count.
    float contactInterval = 0.0f;

    void reflect(engine::FieldVisitor& v) override;
    void onCollisionEnter(engine::GameObject& other) override;

private:
    bool bodyRecentlyHit(DamageManager& receiver) const;
    void spawnEffect(const glm::vec3& position);

    std::optional<double> lastContactHit_;
};
