#include "profile/ProfileComponents.h"

#include "platform/core/ComponentRegistry.h"
#include "profile/ButtonClick.h"
#include "profile/CheckSound.h"
#include "profile/Data.h"

void registerProfileComponents(engine::ComponentRegistry& registry) {
    registry.add<ButtonClick>();
    registry.add<CheckSound>();
    registry.add<Data>();
}
