#include "menus/MenuComponents.h"

#include "menus/LoadingScreen.h"
#include "menus/MenuNotice.h"
#include "menus/UpdateValues.h"
#include "platform/core/ComponentRegistry.h"

void registerMenuComponents(engine::ComponentRegistry& registry) {
    registry.add<LoadingScreen>();
    registry.add<MenuNotice>();
    registry.add<UpdateValues>();
}
