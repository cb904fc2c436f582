/*
 * Turns its object toward the main camera on each fixed step, unless the class-wide Died flag or
 * the end of the level stops it.
 */
#include "combat/LockAtPlayer.h"

#include "level/LevelManager.h"
#include "platform/core/ClassWideState.h"
#include "platform/core/Engine.h"

bool LockAtPlayer::Died = false;

void LockAtPlayer::resetClassWideState() { Died = false; }

namespace {
const engine::ClassWideState::Owner kClassWideState(&LockAtPlayer::resetClassWideState);
}  // namespace

namespace {
const char* const kCameraTag = "MainCamera";
}

void LockAtPlayer::reflect(engine::FieldVisitor& v) { field(v, "camra", camra, engine::Need::Optional); }

void LockAtPlayer::onEnable() {
    camra = engine().findWithTag(kCameraTag);
    // The flag is shared, so enabling one instance lets all of them turn again.
    Died = false;
}

void LockAtPlayer::onFixedUpdate() {
    if (Died || LevelManager::LevelEnd) return;
    if (const engine::GameObject* camera = currentCamera())
        transform().lookAt(camera->transform().position());
}

engine::GameObject* LockAtPlayer::currentCamera() {
    // The player's rig may be shown after this character, or swapped for another.
    const engine::GameObject* held = camra.get();
    // The search is repeated on each step while no active camera is held; if none is found, that
    // step does not turn.
    if (!held || !held->activeInHierarchy()) camra = engine().findWithTag(kCameraTag);
    return camra.get();
}
