/*
 * Copies the damage manager's current hp to a slider and plays a contact sound when an object
 * tagged OpponentDamage touches the zone, without taking any hp away itself.
 */
#include "combat/CarHealth.h"

#include "platform/core/GameObject.h"

void CarHealth::reflect(engine::FieldVisitor& v) {
    Hit_Body::reflect(v);
    field(v, "useCustomDamgaer", useCustomDamgaer);
    field(v, "HealthBar", HealthBar, engine::Need::Optional);
}

void CarHealth::onCollisionEnter(engine::GameObject& other) {
    if (!useCustomDamgaer || !other.compareTag("OpponentDamage")) return;
    DamageManager* receiver = damageManage.get();
    if (!receiver || receiver->hp < 0) return;
    if (HealthBar) HealthBar->setValue(static_cast<float>(receiver->hp));
    playContactSound(other.transform().position());
}
