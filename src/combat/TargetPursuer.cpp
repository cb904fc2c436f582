/*
 * Finds an object by tag with a repeating search, then steers the navigation agent to it on each
 * update. Subclasses supply the tag and, through showReach, the animation for being in or out of
 * reach.
 */
#include "combat/TargetPursuer.h"

#include <cmath>
#include <limits>

#include "platform/core/Engine.h"

using engine::field;

namespace {
constexpr float kFirstSearchDelay = 2.0f;
constexpr float kSearchPeriod = 0.3f;
}  // namespace

void TargetPursuer::reflect(engine::FieldVisitor& v) {
    field(v, "FollowTarget", FollowTarget);
    field(v, "attackDistence", attackDistence, engine::kReach);
    v.operation("CheckPlayer", &TargetPursuer::CheckPlayer);
    v.operation("Check", &TargetPursuer::Check);
}

void TargetPursuer::onStart() {
    agent = gameObject().getComponent<engine::NavMeshAgent>();
    anim = gameObject().getComponent<engine::Animator>();
    if (!IsPlayerFind) invokeRepeating([this] { CheckPlayer(); }, kFirstSearchDelay, kSearchPeriod);
}

void TargetPursuer::CheckPlayer() {
    // The flag follows one run after the find: a target found at 2.0 seconds sets it at about 2.3.
    // If the target is lost, the next run searches again.
    if (target) {
        IsPlayerFind = true;
        return;
    }
    target = engine().findWithTag(targetTag_);
    IsPlayerFind = false;
}

// Unlike CheckPlayer, this replaces a target that is still held.
void TargetPursuer::Check() { target = engine().findWithTag(targetTag_); }

void TargetPursuer::onUpdate() {
    if (!FollowTarget) return;
    engine::GameObject* pursued = target.get();
    if (!pursued) {
        if (engine::Animator* animator = anim.get()) animator->Play("Zombie_Idle");
        return;
    }
    chase(pursued->transform().position());
}

void TargetPursuer::chase(const glm::vec3& goal) {
    engine::Animator* animator = anim.get();
    if (animator) animator->SetBool("IsMove", true);
    engine::NavMeshAgent* legs = agent.get();
    // Set before the distance is read, so that the reading concerns this goal. Without an agent
    // the distance stays infinite and reach is never reported.
    if (legs) legs->SetDestination(goal);
    // An infinite distance means the path is still being computed: keep walking.
    const float remaining = legs ? legs->remainingDistance() : std::numeric_limits<float>::infinity();
    const bool inReach = std::isfinite(remaining) && remaining <= attackDistence;
    if (animator) showReach(*animator, inReach);
    if (inReach) transform().lookAt(goal);
}
