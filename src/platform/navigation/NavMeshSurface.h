#pragma once

#include "platform/core/Component.h"

namespace engine {

// Marks a level scene as walkable: when the scene is released, a navigation
// mesh is built from every active, solid collider without a Rigidbody.
class NavMeshSurface : public Component {
    SNIPER_COMPONENT(NavMeshSurface)

public:
    float agentRadius = 0.3f;
    float agentHeight = 1.8f;
    float agentMaxClimb = 0.4f;
    float agentMaxSlope = 45.0f;
    float cellSize = 0.15f;

    void reflect(FieldVisitor& v) override;
    void onStart() override;
};

}  // namespace engine
