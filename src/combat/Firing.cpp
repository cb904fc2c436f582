/*
 * Runs a repeating timer that copies an effect prefab to the fire point, at 0.3 seconds, then 0.8,
 * 1.3 and so on.
 */
#include "combat/Firing.h"

#include "platform/core/Engine.h"

using engine::field;
using engine::Need;

namespace {
constexpr float kFirstShot = 0.3f;
constexpr float kShotPeriod = 0.5f;
}  // namespace

void Firing::reflect(engine::FieldVisitor& v) {
    field(v, "firePoint", firePoint, Need::Optional);
    field(v, "effectToSpawn", effectToSpawn);
    v.operation("play", &Firing::play);
}

void Firing::onStart() {
    invokeRepeating([this] { play(); }, kFirstShot, kShotPeriod);
}

void Firing::play() {
    const engine::GameObject* point = firePoint.get();
    // A missing point or effect only skips this shot.
    if (!point || !effectToSpawn) return;
    engine::GameObject& effect = engine().instantiate(effectToSpawn);
    effect.transform().setPosition(point->transform().position());
    // The identity rotation, so the fire point's own direction is ignored.
    effect.transform().setRotation(glm::quat(1.0f, 0.0f, 0.0f, 0.0f));
}
