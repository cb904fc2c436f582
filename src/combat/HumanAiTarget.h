#pragma once

#include "platform/animation/Animator.h"
#include "platform/core/Component.h"
#include "platform/navigation/NavMeshAgent.h"

// A walker that pursues the object tagged "target2" over the navigation mesh
// until it stands within reach, then faces it.
class HumanAiTarget : public engine::Component {
    SNIPER_COMPONENT(HumanAiTarget)

public:
    bool FollowTarget = true;
    float attackDistence = 0.3f;

    void reflect(engine::FieldVisitor& v) override;
    void onStart() override;
    void onUpdate() override;

    void CheckPlayer();
    void Check();

private:
    void pursue(engine::GameObject& pursued);
    void setMoving(bool moving);

    engine::Ref<engine::GameObject> target;
    engine::Ref<engine::NavMeshAgent> agent;
    engine::Ref<engine::Animator> anim;
    bool IsPlayerFind = false;
};
