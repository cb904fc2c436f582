/*
 * Makes the navigation agent and surface known to the component registry, so both types are
 * registered in one call.
 */
#include "platform/navigation/NavigationComponents.h"

#include "platform/core/ComponentRegistry.h"
#include "platform/navigation/NavMeshAgent.h"
#include "platform/navigation/NavMeshSurface.h"

namespace engine {

void registerNavigationComponents(ComponentRegistry& registry) {
    registry.add<NavMeshAgent>();
    registry.add<NavMeshSurface>();
}

}  // namespace engine
