#pragma once

#include <glm/glm.hpp>
#include <limits>

#include "platform/core/Component.h"

namespace engine {

// Walks its object along a path on the navigation mesh. The path is computed by
// the navigation system at the next frame; until then the remaining distance
// reads as infinite.
class NavMeshAgent : public Component {
    SNIPER_COMPONENT(NavMeshAgent)

public:
    float speed = 3.5f;
    float angularSpeed = 360.0f;
    float stoppingDistance = 0.0f;
    float radius = 0.3f;

    void reflect(FieldVisitor& v) override;
    void onEnable() override;
    void onDisable() override;

    void SetDestination(const glm::vec3& target);
    glm::vec3 destination() const { return destination_; }
    float remainingDistance() const { return remaining_; }
    bool pathPending() const { return pending_; }
    bool hasDestination() const { return hasDestination_; }
    bool isStopped = false;

    // Used by the navigation system.
    int agentIndex = -1;
    void setPath(float remaining) {
        remaining_ = remaining;
        pending_ = false;
    }

private:
    glm::vec3 destination_{0.0f};
    float remaining_ = std::numeric_limits<float>::infinity();
    bool pending_ = false;
    bool hasDestination_ = false;
};

}  // namespace engine
