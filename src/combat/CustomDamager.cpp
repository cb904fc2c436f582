#include "combat/CustomDamager.h"

#include "platform/core/Engine.h"

void CustomDamager::reflect(engine::FieldVisitor& v) {
    Hit_Body::reflect(v);
    field(v, "damage", damage);
    field(v, "useCustomDamgaer", useCustomDamgaer);
}

void CustomDamager::onCollisionEnter(engine::GameObject& other) {
    if (!useCustomDamgaer || !other.compareTag("OpponentDamage")) return;
    DamageManager* receiver = damageManage.get();
    if (!receiver || receiver->hp < 0) return;
    receiver->ApplyDamage(damage, &gameObject());
    const glm::vec3 contact = other.transform().position();
    spawnEffect(contact);
    playContactSound(contact);
}

void CustomDamager::spawnEffect(const glm::vec3& position) {
    if (!ParticleHit) return;
    engine::GameObject& effect = engine().instantiate(ParticleHit, &gameObject());
    effect.transform().setPosition(position);
    effect.transform().setRotation(glm::quat(1.0f, 0.0f, 0.0f, 0.0f));
    destroyLater(effect);
}
