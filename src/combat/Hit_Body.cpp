/*
 * Passes a bullet's hit on to the body's DamageManager, then plays the sound and runs the base hit
 * handling. The last two steps do not depend on a receiver being found. The receiver's answer is
 * ignored, so onDamageDealt() also runs for hits on a body already dead.
 */
#include "combat/Hit_Body.h"

#include "platform/core/Engine.h"
#include "platform/packages/HitSound.h"
#include "profile/PlayerPrefManager.h"

namespace {
constexpr float kEffectSeconds = 3.0f;
}

void Hit_Body::reflect(engine::FieldVisitor& v) {
    HitReceiver::reflect(v);
    field(v, "DamageMult", DamageMult, engine::within(0, 1000));
    // A zone guessing its body from the top of the scene could feed another body.
    field(v, "damageManage", damageManage);
}

void Hit_Body::onStart() {
    // An assigned receiver wins; otherwise the first one found beneath the topmost ancestor is
    // taken.
    if (damageManage) return;
    engine::GameObject* top = &gameObject();
    while (top->parent()) top = top->parent();
    const auto receivers = top->getComponentsInChildren<DamageManager>();
    if (!receivers.empty()) damageManage = receivers.front();
}

void Hit_Body::OnHit(const engine::RaycastHit& hit, const engine::Bullet& bullet) {
    const float distance = glm::distance(bullet.pointShoot, hit.point);
    if (DamageManager* receiver = damageManage.get()) {
        // The fraction is dropped: a multiplier of 1.5 on 25 damage gives 37.5 and so 37.
        const auto damage = static_cast<int>(DamageMult * static_cast<float>(bullet.Damage));
        const glm::vec3 force = bullet.forward() * static_cast<float>(bullet.HitForce);
        receiver->ApplyDamage(damage, force, &gameObject(), distance, Suffix);
        onDamageDealt();
    }
    if (PlayerPrefManager::GetBgMusic() == 0)
        destroyLater(engine::HitSound::spawn(engine(), hit.point, Sounds));
    baseHit(hit, bullet);
}

void Hit_Body::playContactSound(const glm::vec3& position) {
    destroyLater(engine::HitSound::spawn(engine(), position, Sounds, &gameObject()));
}

void Hit_Body::destroyLater(engine::GameObject& object) { engine().destroy(object, kEffectSeconds); }
