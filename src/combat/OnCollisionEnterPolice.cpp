/*
 * Switches the two lights and the siren object together: on at the start, and on again with a
 * delayed switch-off after a vehicle hits.
 */
#include "combat/OnCollisionEnterPolice.h"

#include "platform/core/GameObject.h"

namespace {
constexpr float kLightsSeconds = 5.0f;
}

void OnCollisionEnterPolice::reflect(engine::FieldVisitor& v) {
    field(v, "Blue", Blue, engine::Need::Optional);
    field(v, "Red", Red, engine::Need::Optional);
    field(v, "AudioSource", AudioSource, engine::Need::Optional);
    v.operation("OffAllGameObj", &OnCollisionEnterPolice::OffAllGameObj);
}

// No switch-off is scheduled here, so the parts stay on until OffAllGameObj runs.
void OnCollisionEnterPolice::onStart() { showAll(true); }

void OnCollisionEnterPolice::onCollisionEnter(engine::GameObject& other) {
    if (!other.compareTag("Vehicle")) return;
    showAll(true);
    invoke([this] { OffAllGameObj(); }, kLightsSeconds);
}

void OnCollisionEnterPolice::OffAllGameObj() { showAll(false); }

void OnCollisionEnterPolice::showAll(bool on) {
    // Parts that are unassigned or gone are skipped.
    for (const auto* part : {&Blue, &Red, &AudioSource})
        if (engine::GameObject* object = part->get()) object->setActive(on);
}
