/*
 * Makes the level components known to the registry it is given, one add call for each class.
 */
#include "level/LevelComponents.h"

#include "level/DeadTriiger.h"
#include "level/GameFailedCaller.h"
#include "level/GameInput.h"
#include "level/GameTutorial.h"
#include "level/LevelManager.h"
#include "level/MissionComplete.h"
#include "level/ScoreManager.h"
#include "level/StatmentHandler.h"
#include "level/TextTyper.h"
#include "platform/core/ComponentRegistry.h"

// A new component class for this list needs both its include above and an add line here.
void registerLevelComponents(engine::ComponentRegistry& registry) {
    registry.add<DeadTriiger>();
    registry.add<GameFailedCaller>();
    registry.add<GameInput>();
    registry.add<GameTutorial>();
    registry.add<LevelManager>();
    registry.add<MissionComplete>();
    registry.add<ScoreManager>();
    registry.add<StatmentHandler>();
    registry.add<TextTyper>();
}
