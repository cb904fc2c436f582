#include "menus/MenuComponents.h"

#include "menus/LevelSelect.h"
#include "platform/core/ComponentRegistry.h"

void registerMenuComponents(engine::ComponentRegistry& registry) { registry.add<LevelSelect>(); }
