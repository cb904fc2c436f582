/*
 * Turns the object toward the tagged camera at each fixed step; a step that finds the reference
 * empty looks the camera up again instead, and turning resumes on the next one.
 */
#include "combat/ZombieLookAtPlayer.h"

#include "platform/core/Engine.h"

using engine::field;
using engine::Need;

namespace {
const char* const kCameraTag = "MainCamera";
}

void ZombieLookAtPlayer::reflect(engine::FieldVisitor& v) { field(v, "camra", camra, Need::Optional); }

void ZombieLookAtPlayer::onEnable() { camra = engine().findWithTag(kCameraTag); }

void ZombieLookAtPlayer::onFixedUpdate() {
    if (const engine::GameObject* camera = camra.get())
        transform().lookAt(camera->transform().position());
    else
        camra = engine().findWithTag(kCameraTag);
}
