/*
 * Turns the touch of an object tagged OpponentDamage into damage, an effect and a sound. The zones
 * of one body share a cooldown: each stores the time of its own last counted contact, and a new
 * contact looks through the times of the others before it counts.
 */
#include "combat/CustomDamager.h"

#include "platform/core/Engine.h"

void CustomDamager::reflect(engine::FieldVisitor& v) {
    Hit_Body::reflect(v);
    field(v, "damage", damage, engine::within(0, 1000000));
    field(v, "useCustomDamgaer", useCustomDamgaer);
    field(v, "contactInterval", contactInterval, engine::kSeconds);
}

void CustomDamager::onCollisionEnter(engine::GameObject& other) {
    if (!useCustomDamgaer || !other.compareTag("OpponentDamage")) return;
    DamageManager* receiver = damageManage.get();
    if (!receiver || receiver->hp < 0 || bodyRecentlyHit(*receiver)) return;
    // Only a counted contact sets the time, so rejected ones do not prolong the pause. With an
    // interval of 0.5 and a hit at 10.0, a touch at 10.3 is dropped and one at 10.5 counts.
    lastContactHit_ = engine().time().time();
    receiver->ApplyDamage(damage, &gameObject());
    const glm::vec3 contact = other.transform().position();
    spawnEffect(contact);
    playContactSound(contact);
}

// One swing of an arm brushes several limbs within a frame or two; the body
// as a whole, not each limb, takes one hit per interval.
bool CustomDamager::bodyRecentlyHit(DamageManager& receiver) const {
    if (contactInterval <= 0.0f) return false;
    const double now = engine().time().time();
    const auto recent = [&](const CustomDamager& zone) {
        return zone.lastContactHit_ && now - *zone.lastContactHit_ < contactInterval;
    };
    if (recent(*this)) return true;
    // Zones below the receiver that report to a different manager are left out.
    for (const CustomDamager* zone : receiver.gameObject().getComponentsInChildren<CustomDamager>())
        if (zone->damageManage.get() == &receiver && recent(*zone)) return true;
    return false;
}

void CustomDamager::spawnEffect(const glm::vec3& position) {
    if (!ParticleHit) return;
    engine::GameObject& effect = engine().instantiate(ParticleHit, &gameObject());
    effect.transform().setPosition(position);
    // glm::quat takes w first, so this is the identity rotation.
    effect.transform().setRotation(glm::quat(1.0f, 0.0f, 0.0f, 0.0f));
    destroyLater(effect);
}
