#pragma once

#include <glm/glm.hpp>

#include "combat/DamageManager.h"
#include "platform/packages/HitReceiver.h"

// A limb collider's hit zone: turns a bullet into damage for the body's
// receiver, scaled by the zone's multiplier and tagged with the zone's hit type.
class Hit_Body : public engine::HitReceiver {
    SNIPER_COMPONENT(Hit_Body)

public:
    float DamageMult = 1.0f;
    engine::Ref<DamageManager> damageManage;

    void reflect(engine::FieldVisitor& v) override;
    void onStart() override;
    void OnHit(const engine::RaycastHit& hit, const engine::Bullet& bullet) override;

protected:
    // Runs right after a bullet's damage reached the receiver.
    virtual void onDamageDealt() {}
    // The contact paths' hit sound: a child of this zone, no sound-switch check.
    void playContactSound(const glm::vec3& position);
    void destroyLater(engine::GameObject& object);
};
