#include "combat/ZombieAI_Agent.h"

#include <cmath>

#include "platform/core/Engine.h"

using engine::field;

namespace {
const char* const kTargetTag = "target";
constexpr float kFirstSearchDelay = 2.0f;
constexpr float kSearchPeriod = 0.3f;
}  // namespace

void ZombieAI_Agent::reflect(engine::FieldVisitor& v) {
    field(v, "FollowTarget", FollowTarget);
    field(v, "attackDistence", attackDistence);
    v.operation("CheckPlayer", [this] { CheckPlayer(); });
    v.operation("Check", [this] { Check(); });
}

void ZombieAI_Agent::onStart() {
    agent = gameObject().getComponent<engine::NavMeshAgent>();
    anim = gameObject().getComponent<engine::Animator>();
    if (!IsPlayerFind) invokeRepeating([this] { CheckPlayer(); }, kFirstSearchDelay, kSearchPeriod);
}

void ZombieAI_Agent::CheckPlayer() {
    if (target) {
        IsPlayerFind = true;
        return;
    }
    target = engine().findWithTag(kTargetTag);
    IsPlayerFind = false;
}

void ZombieAI_Agent::Check() { target = engine().findWithTag(kTargetTag); }

void ZombieAI_Agent::onUpdate() {
    if (!FollowTarget) return;
    engine::Animator* animator = anim.get();
    engine::GameObject* pursued = target.get();
    if (!pursued) {
        if (animator) animator->Play("Zombie_Idle");
        return;
    }
    chase(animator, pursued->transform().position());
}

void ZombieAI_Agent::chase(engine::Animator* animator, const glm::vec3& goal) {
    if (animator) animator->SetBool("IsMove", true);
    engine::NavMeshAgent* legs = agent.get();
    if (legs) legs->SetDestination(goal);
    // An infinite distance means the path is still being computed: keep walking.
    const float remaining = legs ? legs->remainingDistance() : INFINITY;
    const bool inReach = std::isfinite(remaining) && remaining <= attackDistence;
    if (animator) {
        animator->SetBool("IsAttack", inReach);
        animator->SetBool("IsMove", !inReach);
    }
    if (inReach) transform().lookAt(goal);
}
