#pragma once

#include <memory>
#include <vector>

#include "platform/animation/Animator.h"
#include "platform/core/Component.h"
#include "platform/core/SceneLoader.h"
#include "platform/physics/Rigidbody.h"

// Health of a character that opponents attack at close range: every touch of an
// attacking body part costs a fixed amount and leaves blood; the death falls as a ragdoll.
class OpponentHealth : public engine::Component {
    SNIPER_COMPONENT(OpponentHealth)

public:
    bool IsTakingDamge = true;
    std::shared_ptr<const engine::Prefab> Blood;
    int maxHp = 10;

    void reflect(engine::FieldVisitor& v) override;
    void onStart() override;
    void onTriggerEnter(engine::GameObject& other) override;

    int currentHp() const { return hp; }

private:
    void bleed();
    void die();
    void setRagdollKinematic(bool on);

    int hp = 0;
    engine::Ref<engine::Animator> anim;
    std::vector<engine::Ref<engine::Rigidbody>> ragdoll;
};
