#pragma once

#include <string>

#include "platform/animation/Animator.h"
#include "platform/core/Component.h"
#include "platform/navigation/NavMeshAgent.h"

// What zombies and human walkers share: a timed search for the first object with
// a tag, and a walk over the navigation mesh until it is within reach.
class TargetPursuer : public engine::Component {
public:
    bool FollowTarget = true;
    float attackDistence = 0.3f;

    void reflect(engine::FieldVisitor& v) override;
    void onStart() override;
    void onUpdate() override;

    void CheckPlayer();
    void Check();

protected:
    explicit TargetPursuer(std::string targetTag) : targetTag_(std::move(targetTag)) {}
    // Sets the animator's flags once the reach is known; the walker faces the goal when in reach.
    virtual void showReach(engine::Animator& animator, bool inReach) = 0;

private:
    void chase(const glm::vec3& goal);

    std::string targetTag_;
    engine::Ref<engine::GameObject> target;
    engine::Ref<engine::NavMeshAgent> agent;
    engine::Ref<engine::Animator> anim;
    bool IsPlayerFind = false;
};
