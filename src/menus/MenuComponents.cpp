#include "menus/MenuComponents.h"

#include "menus/Setting.h"
#include "platform/core/ComponentRegistry.h"

void registerMenuComponents(engine::ComponentRegistry& registry) { registry.add<Setting>(); }
