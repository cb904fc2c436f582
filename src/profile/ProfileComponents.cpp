/*
 * Registers the profile folder's four component types; a new one needs its include and its add
 * line here.
 */
#include "profile/ProfileComponents.h"

#include "platform/core/ComponentRegistry.h"
#include "profile/BgMusic.h"
#include "profile/ButtonClick.h"
#include "profile/CheckSound.h"
#include "profile/Data.h"

void registerProfileComponents(engine::ComponentRegistry& registry) {
    registry.add<BgMusic>();
    registry.add<ButtonClick>();
    registry.add<CheckSound>();
    registry.add<Data>();
}
