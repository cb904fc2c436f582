#include "platform/packages/HitReceiver.h"

#include "platform/core/Engine.h"

namespace engine {

namespace {
constexpr float kEffectLifetime = 3.0f;
}

void HitReceiver::reflect(FieldVisitor& v) {
    field(v, "Suffix", Suffix);
    field(v, "Sounds", Sounds);
    field(v, "ParticleHit", ParticleHit, Need::Optional);
}

void HitReceiver::OnHit(const RaycastHit& hit, const Bullet& bullet) { baseHit(hit, bullet); }

void HitReceiver::baseHit(const RaycastHit& hit, const Bullet& /*bullet*/) {
    if (!ParticleHit) return;
    GameObject& effect = engine().instantiate(ParticleHit);
    effect.transform().setPosition(hit.point);
    engine().destroy(effect, kEffectLifetime);
}

}  // namespace engine
