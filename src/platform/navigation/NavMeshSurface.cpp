#include "platform/navigation/NavMeshSurface.h"

#include "platform/core/Engine.h"
#include "platform/navigation/NavigationSystem.h"

namespace engine {

void NavMeshSurface::reflect(FieldVisitor& v) {
    field(v, "agentRadius", agentRadius);
    field(v, "agentHeight", agentHeight);
    field(v, "agentMaxClimb", agentMaxClimb);
    field(v, "agentMaxSlope", agentMaxSlope);
    field(v, "cellSize", cellSize);
}

void NavMeshSurface::onStart() {
    if (!engine().service<engine::NavigationSystem>().build(*this))
        engine().log().write("Navigation: no walkable geometry in the scene");
}

}  // namespace engine
