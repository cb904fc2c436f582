#pragma once

#include "platform/animation/Animator.h"
#include "platform/core/Component.h"
#include "platform/navigation/NavMeshAgent.h"

// A zombie that walks over the navigation mesh to the protected character
// (tag "target") and attacks it once within reach; the attack itself is the
// animation, whose arm colliders deal the damage.
class ZombieAI_Agent : public engine::Component {
    SNIPER_COMPONENT(ZombieAI_Agent)

public:
    bool FollowTarget = true;
    float attackDistence = 0.3f;

    void reflect(engine::FieldVisitor& v) override;
    void onStart() override;
    void onUpdate() override;

    void CheckPlayer();
    void Check();

private:
    void chase(engine::Animator* animator, const glm::vec3& goal);

    engine::Ref<engine::GameObject> target;
    engine::Ref<engine::NavMeshAgent> agent;
    engine::Ref<engine::Animator> anim;
    bool IsPlayerFind = false;
};
