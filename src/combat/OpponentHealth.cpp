/*
 * Takes hit points on each touch by an object tagged OpponentDamage and turns the character into a
 * ragdoll when a touch finds none left. The rigid bodies are collected at start and held kinematic
 * while alive, then released on death.
 */
#include "combat/OpponentHealth.h"

#include "platform/core/Engine.h"

namespace {
constexpr int kContactDamage = 10;
constexpr float kBloodSeconds = 3.0f;
constexpr float kRemovalSeconds = 5.0f;
}  // namespace

void OpponentHealth::reflect(engine::FieldVisitor& v) {
    field(v, "IsTakingDamge", IsTakingDamge);
    field(v, "Blood", Blood, engine::Need::Optional);
    field(v, "maxHp", maxHp, engine::within(1, 1000000));
}

void OpponentHealth::onStart() {
    anim = gameObject().getComponent<engine::Animator>();
    for (engine::Rigidbody* body : gameObject().getComponentsInChildren<engine::Rigidbody>())
        ragdoll.emplace_back(body);
    setRagdollKinematic(true);
    hp = maxHp;
}

void OpponentHealth::onTriggerEnter(engine::GameObject& other) {
    if (!other.compareTag("OpponentDamage") || !IsTakingDamge) return;
    // Tested before the subtraction, so death comes on the touch after hp runs out: with maxHp 10
    // the first touch leaves 0 and bleeds, and the second calls die().
    if (hp <= 0) {
        die();
        return;
    }
    hp -= kContactDamage;
    bleed();
}

void OpponentHealth::bleed() {
    if (!Blood) return;
    engine::GameObject& blood = engine().instantiate(Blood);
    blood.transform().setPosition(transform().position());
    blood.transform().setRotation(glm::quat(1.0f, 0.0f, 0.0f, 0.0f));
    engine().destroy(blood, kBloodSeconds);
}

void OpponentHealth::die() {
    engine::Animator* animator = anim.get();
    if (animator) animator->SetTrigger("IsDie");
    setRagdollKinematic(false);
    // A running animator would keep posing the limbs against the physics.
    if (animator) animator->setEnabled(false);
    engine().destroy(gameObject(), kRemovalSeconds);
}

void OpponentHealth::setRagdollKinematic(bool on) {
    for (const auto& body : ragdoll)
        if (engine::Rigidbody* b = body.get()) b->setKinematic(on);
}
