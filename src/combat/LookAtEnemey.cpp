/*
 * Looks its subject up once at start, replacing any assigned one, so isfailed must be set before
 * then.
 */
#include "combat/LookAtEnemey.h"

#include "platform/core/Engine.h"

using engine::field;
using engine::Need;

namespace {
const glm::vec3 kOffset{2.0f, 2.0f, 2.0f};
}

void LookAtEnemey::reflect(engine::FieldVisitor& v) {
    field(v, "zombie", zombie, Need::Optional);
    field(v, "isfailed", isfailed);
}

void LookAtEnemey::onStart() { zombie = engine().findWithTag(isfailed ? "target" : "Zombie"); }

void LookAtEnemey::onUpdate() {
    const engine::GameObject* watched = zombie.get();
    if (!watched) return;
    const glm::vec3 centre = watched->transform().position();
    // Moved before turning, because the view direction depends on the new position.
    transform().setPosition(centre + kOffset);
    transform().lookAt(centre);
}
