/*
 * Adds this folder's component type to the registry it is given.
 */
#include "missions/MissionComponents.h"

#include "missions/TimedPathStart.h"
#include "platform/core/ComponentRegistry.h"

void registerMissionComponents(engine::ComponentRegistry& registry) { registry.add<TimedPathStart>(); }
