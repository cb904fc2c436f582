/*
 * Holds an agent's destination and path state, and registers the agent with the navigation system
 * while it is enabled; the searching and walking happen there.
 */
#include "platform/navigation/NavMeshAgent.h"

#include "platform/core/Engine.h"
#include "platform/navigation/NavigationSystem.h"

namespace engine {

namespace {
// Callers re-send a moving target every frame; only a jump beyond this starts a fresh search.
constexpr float kNoticeableMove = 1.0f;
}  // namespace

void NavMeshAgent::reflect(FieldVisitor& v) {
    field(v, "speed", speed, within(0, 1000));
    field(v, "angularSpeed", angularSpeed, within(0, 100000));
    field(v, "stoppingDistance", stoppingDistance, kReach);
    field(v, "radius", radius, above(0).atMost(100));
    field(v, "isStopped", isStopped);
}

void NavMeshAgent::onEnable() { engine().service<engine::NavigationSystem>().add(*this); }

void NavMeshAgent::onDisable() { engine().service<engine::NavigationSystem>().remove(*this); }

void NavMeshAgent::SetDestination(const glm::vec3& target) {
    // The jump is measured from the previous destination, so a target creeping by 0.5 per call
    // never raises the pending flag here. The stored destination still changes every time.
    if (!hasDestination_ || glm::distance(target, destination_) > kNoticeableMove) {
        pending_ = true;
        remaining_ = std::numeric_limits<float>::infinity();
    }
    hasDestination_ = true;
    destination_ = target;
}

}  // namespace engine
