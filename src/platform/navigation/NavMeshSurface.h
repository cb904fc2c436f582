#pragma once

#include "platform/core/Component.h"
#include "platform/navigation/NavMeshSettings.h"

namespace engine {

// Marks a level scene as walkable: when it starts, the navigation mesh of every active, solid collider
// without a Rigidbody is taken from the scene's preparation, the cache, or built then.
class NavMeshSurface : public Component {
    SNIPER_COMPONENT(NavMeshSurface)

public:
    float agentRadius = 0.3f;
    float agentHeight = 1.8f;
    float agentMaxClimb = 0.4f;
    float agentMaxSlope = 45.0f;
    float cellSize = 0.15f;

    NavMeshSettings settings() const {
        return {agentRadius, agentHeight, agentMaxClimb, agentMaxSlope, cellSize};
    }
    void reflect(FieldVisitor& v) override;
    void onStart() override;
};

}  // namespace engine
