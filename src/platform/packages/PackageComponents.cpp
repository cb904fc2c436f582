/*
 * Adds the component types of this package to the registry it is given, one call for each concrete
 * type.
 */
#include "platform/packages/PackageComponents.h"

#include "platform/core/ComponentRegistry.h"
#include "platform/packages/ActionCamera.h"
#include "platform/packages/AdCard.h"
#include "platform/packages/CharacterLook.h"
#include "platform/packages/CityBuilding.h"
#include "platform/packages/CityCar.h"
#include "platform/packages/CitySkyline.h"
#include "platform/packages/CityStreet.h"
#include "platform/packages/CityTraffic.h"
#include "platform/packages/DailyRewards.h"
#include "platform/packages/Highlight.h"
#include "platform/packages/HitSound.h"
#include "platform/packages/ModelMarker.h"
#include "platform/packages/PanelTransition.h"
#include "platform/packages/PathMover.h"
#include "platform/packages/ScopeGun.h"
#include "platform/packages/ShooterInput.h"
#include "platform/packages/TimedRewards.h"
#include "platform/packages/Tween.h"

namespace engine {

// HitReceiver is a component too but is not added here: its constructor is protected, so it serves
// only as a base for other types. NumberField, RewardClaims and LoadingScreenLoader offer static
// functions and are not components. A new type needs its header included above, since add takes
// the type itself as its template argument.
void registerPackageComponents(ComponentRegistry& registry) {
    registry.add<ActionCamera>();
    registry.add<AdCard>();
    registry.add<CharacterLook>();
    registry.add<CityBuilding>();
    registry.add<CityCar>();
    registry.add<CitySkyline>();
    registry.add<CityStreet>();
    registry.add<CityTraffic>();
    registry.add<DailyRewards>();
    registry.add<Highlight>();
    registry.add<HitSound>();
    registry.add<ModelMarker>();
    registry.add<PanelTransition>();
    registry.add<PathMover>();
    registry.add<ScopeGun>();
    registry.add<ShooterInput>();
    registry.add<TimedRewards>();
    registry.add<Tween>();
}

}  // namespace engine
