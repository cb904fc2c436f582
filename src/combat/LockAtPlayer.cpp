#include "combat/LockAtPlayer.h"

#include "level/LevelManager.h"
#include "platform/core/Engine.h"

bool LockAtPlayer::Died = false;

void LockAtPlayer::reflect(engine::FieldVisitor& v) { field(v, "camra", camra, engine::Need::Optional); }

void LockAtPlayer::onEnable() {
    camra = engine().findWithTag("MainCamera");
    Died = false;
}

void LockAtPlayer::onFixedUpdate() {
    engine::GameObject* camera = camra.get();
    if (!camera || Died || LevelManager::LevelEnd) return;
    transform().lookAt(camera->transform().position());
}
