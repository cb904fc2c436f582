/*
 * Exposes the agent and voxel sizes with their allowed ranges, and at scene start passes them to
 * the navigation system, which finds or builds the mesh.
 */
#include "platform/navigation/NavMeshSurface.h"

#include "platform/core/Engine.h"
#include "platform/navigation/NavigationSystem.h"

namespace engine {

void NavMeshSurface::reflect(FieldVisitor& v) {
    field(v, "agentRadius", agentRadius, above(0).atMost(100));
    field(v, "agentHeight", agentHeight, above(0).atMost(100));
    field(v, "agentMaxClimb", agentMaxClimb, within(0, 100));
    field(v, "agentMaxSlope", agentMaxSlope, within(0, 90));
    // Finer cells cost memory with the square of the level size.
    field(v, "cellSize", cellSize, within(0.05, 10));
}

void NavMeshSurface::onStart() {
    // False means no usable mesh; the scene still runs, with a log line.
    if (!engine().service<engine::NavigationSystem>().build(settings()))
        engine().log().write("Navigation: no walkable geometry in the scene");
}

}  // namespace engine
