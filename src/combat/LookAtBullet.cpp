/*
 * Follows the target's current position on every update; without a target the last rotation stays.
 */
#include "combat/LookAtBullet.h"

#include "platform/core/GameObject.h"

using engine::field;
using engine::Need;

void LookAtBullet::reflect(engine::FieldVisitor& v) { field(v, "target", target, Need::Optional); }

void LookAtBullet::onUpdate() {
    if (const engine::GameObject* point = target.get()) transform().lookAt(point->transform().position());
}
