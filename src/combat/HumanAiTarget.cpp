#include "combat/HumanAiTarget.h"

#include <cmath>
#include <limits>

#include "platform/core/Engine.h"

namespace {
const char* const kTargetTag = "target2";
constexpr float kFirstSearchDelay = 2.0f;
constexpr float kSearchPeriod = 0.3f;
}  // namespace

void HumanAiTarget::reflect(engine::FieldVisitor& v) {
    field(v, "FollowTarget", FollowTarget);
    field(v, "attackDistence", attackDistence);
    v.operation("CheckPlayer", [this] { CheckPlayer(); });
    v.operation("Check", [this] { Check(); });
}

void HumanAiTarget::onStart() {
    agent = gameObject().getComponent<engine::NavMeshAgent>();
    anim = gameObject().getComponent<engine::Animator>();
    if (!IsPlayerFind) invokeRepeating([this] { CheckPlayer(); }, kFirstSearchDelay, kSearchPeriod);
}

void HumanAiTarget::CheckPlayer() {
    if (!target) {
        target = engine().findWithTag(kTargetTag);
        IsPlayerFind = false;
    } else {
        IsPlayerFind = true;
    }
}

void HumanAiTarget::Check() { target = engine().findWithTag(kTargetTag); }

void HumanAiTarget::onUpdate() {
    if (!FollowTarget) return;
    engine::GameObject* pursued = target.get();
    if (!pursued) {
        if (engine::Animator* animator = anim.get()) animator->Play("Zombie_Idle");
        return;
    }
    pursue(*pursued);
}

void HumanAiTarget::pursue(engine::GameObject& pursued) {
    const glm::vec3 goal = pursued.transform().position();
    setMoving(true);
    engine::NavMeshAgent* walker = agent.get();
    if (walker) walker->SetDestination(goal);
    const float remaining = walker ? walker->remainingDistance() : std::numeric_limits<float>::infinity();
    if (std::isfinite(remaining) && remaining <= attackDistence) {
        setMoving(false);
        transform().lookAt(goal);
    } else {
        setMoving(true);
    }
}

void HumanAiTarget::setMoving(bool moving) {
    if (engine::Animator* animator = anim.get()) animator->SetBool("IsMove", moving);
}
