#include "menus/MenuComponents.h"

#include "menus/AdsInitializer.h"
#include "menus/DailyRewad.h"
#include "menus/IapPanel.h"
#include "menus/IntegrationTimedRewards.h"
#include "menus/RotateCharacter.h"
#include "menus/RotateObject.h"
#include "menus/ShowBanner.h"
#include "menus/ShowInterstitial.h"
#include "menus/SimpleRotation.h"
#include "menus/Tween_Ui.h"
#include "menus/tweenMoveAndRotate.h"
#include "menus/tweenOnlyScale.h"
#include "menus/tweenScalLoop.h"
#include "platform/core/ComponentRegistry.h"

void registerMenuComponents(engine::ComponentRegistry& registry) {
    registry.add<AdsInitializer>();
    registry.add<DailyRewad>();
    registry.add<IapPanel>();
    registry.add<IntegrationTimedRewards>();
    registry.add<RotateCharacter>();
    registry.add<RotateObject>();
    registry.add<ShowBanner>();
    registry.add<ShowInterstitial>();
    registry.add<SimpleRotation>();
    registry.add<Tween_Ui>();
    registry.add<tweenMoveAndRotate>();
    registry.add<tweenOnlyScale>();
    registry.add<tweenScalLoop>();
}
