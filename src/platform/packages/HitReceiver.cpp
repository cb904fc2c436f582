/*
 * Shows where a bullet struck by spawning an effect at the hit point. OnHit is the part subclasses
 * override, and baseHit holds the standard handling they can still call. spawnEffect is
 * placeEffect plus a timed removal.
 */
#include "platform/packages/HitReceiver.h"

#include <glm/gtx/quaternion.hpp>

#include "platform/core/Engine.h"
#include "platform/core/SceneLoader.h"

namespace engine {

namespace {
constexpr float kEffectLifetime = 3.0f;
}

void HitReceiver::reflect(FieldVisitor& v) {
    field(v, "Suffix", Suffix, within(0, 4));
    field(v, "Sounds", Sounds);
    field(v, "ParticleHit", ParticleHit, Need::Optional);
}

void HitReceiver::OnHit(const RaycastHit& hit, const Bullet& bullet) { baseHit(hit, bullet); }

void HitReceiver::baseHit(const RaycastHit& hit, const Bullet& bullet) {
    const auto& effect = ParticleHit ? ParticleHit : bullet.hitEffect;
    // With neither an effect of its own nor one from the bullet, the hit leaves no mark.
    if (effect) spawnEffect(engine(), effect, hit, kEffectLifetime);
}

GameObject& HitReceiver::spawnEffect(Engine& engine, const std::shared_ptr<const Prefab>& effect,
                                     const RaycastHit& hit, float lifetime) {
    GameObject& object = placeEffect(engine, effect, hit);
    engine.destroy(object, lifetime);
    return object;
}

GameObject& HitReceiver::placeEffect(Engine& engine, const std::shared_ptr<const Prefab>& effect,
                                     const RaycastHit& hit) {
    GameObject& object = engine.instantiate(effect);
    object.transform().setPosition(hit.point);
    // Turns the effect's +Z along the surface normal. A zero normal can't be normalized, so the
    // prefab then keeps its own rotation.
    if (glm::length(hit.normal) > 0.0f)
        object.transform().setRotation(
            glm::rotation(glm::vec3(0.0f, 0.0f, 1.0f), glm::normalize(hit.normal)));
    return object;
}

}  // namespace engine
