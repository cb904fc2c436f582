/*
 * Chains two delays after the trigger is hit: two seconds until the death animation, then two more
 * until the loss is reported.
 */
#include "level/DeadTriiger.h"

#include "level/LevelManager.h"
#include "platform/core/GameObject.h"
#include "profile/GameManager.h"

using engine::field;

namespace {
constexpr float kDeathDelay = 2.0f;
constexpr float kFailDelay = 2.0f;
}  // namespace

void DeadTriiger::reflect(engine::FieldVisitor& v) { field(v, "Civilian", Civilian); }

void DeadTriiger::onStart() {
    if (Civilian) anim = Civilian->getComponent<engine::Animator>();
}

void DeadTriiger::onTriggerEnter(engine::GameObject& other) {
    if (other.compareTag("Action")) invoke([this] { Enable(); }, kDeathDelay);
}

void DeadTriiger::Enable() {
    if (anim) anim->SetTrigger("Dead");
    invoke([this] { levelFailed(); }, kFailDelay);
}

void DeadTriiger::levelFailed() {
    // With no level manager, only the session status is written, so no cause is recorded and no
    // result sequence starts from here.
    if (LevelManager* level = LevelManager::_instance.get())
        level->reportLoss(LossCause::ProtectedKilled);
    else
        GameManager::Instance().GameStatus = "Loose";
}
