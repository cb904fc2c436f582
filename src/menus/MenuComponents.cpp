/*
 * Adds the menu's component types to an engine::ComponentRegistry, one add call per type. The
 * function keeps no state of its own; the caller owns the registry and passes it by reference, so
 * the registry has to exist before this runs. Each type is given as a template argument, so its
 * header is included here, while a caller needs just MenuComponents.h. A new menu component
 * therefore takes two edits in this file, an include and an add line.
 */
#include "menus/MenuComponents.h"

#include "menus/AdsInitializer.h"
#include "menus/BusSelection.h"
#include "menus/DailyBouns.h"
#include "menus/DailyRewad.h"
#include "menus/DailySpin.h"
#include "menus/DailySpinMain.h"
#include "menus/ExitDialog.h"
#include "menus/GettingName.h"
#include "menus/IapPanel.h"
#include "menus/IntegrationTimedRewards.h"
#include "menus/InventoryItem.h"
#include "menus/InventryController.h"
#include "menus/LevelSelect.h"
#include "menus/LoadingScreen.h"
#include "menus/MainMenu.h"
#include "menus/MenuNotice.h"
#include "menus/PlayerState.h"
#include "menus/PrivacyPolicyLink.h"
#include "menus/RatingDialog.h"
#include "menus/RotateCharacter.h"
#include "menus/RotateObject.h"
#include "menus/Setting.h"
#include "menus/ShopManager.h"
#include "menus/ShowBanner.h"
#include "menus/ShowInterstitial.h"
#include "menus/SimpleRotation.h"
#include "menus/SquadSelection.h"
#include "menus/StoreManager.h"
#include "menus/TaptoPlayScript.h"
#include "menus/Tween_Ui.h"
#include "menus/UpdateValues.h"
#include "menus/tweenMoveAndRotate.h"
#include "menus/tweenOnlyScale.h"
#include "menus/tweenScalLoop.h"
#include "platform/core/ComponentRegistry.h"

// The names stand in byte order, capitals before lower case, so Tween_Ui comes before UpdateValues
// and the lower-case tween types close the list. PlacementLegs has no line: it carries no
// SNIPER_COMPONENT and just holds shared fields.
void registerMenuComponents(engine::ComponentRegistry& registry) {
    registry.add<AdsInitializer>();
    registry.add<BusSelection>();
    registry.add<DailyBouns>();
    registry.add<DailyRewad>();
    registry.add<DailySpin>();
    registry.add<DailySpinMain>();
    registry.add<ExitDialog>();
    registry.add<GettingName>();
    registry.add<IapPanel>();
    registry.add<IntegrationTimedRewards>();
    registry.add<InventoryItem>();
    registry.add<InventryController>();
    registry.add<LevelSelect>();
    registry.add<LoadingScreen>();
    registry.add<MainMenu>();
    registry.add<MenuNotice>();
    registry.add<PlayerState>();
    registry.add<PrivacyPolicyLink>();
    registry.add<RatingDialog>();
    registry.add<RotateCharacter>();
    registry.add<RotateObject>();
    registry.add<Setting>();
    registry.add<ShopManager>();
    registry.add<ShowBanner>();
    registry.add<ShowInterstitial>();
    registry.add<SimpleRotation>();
    registry.add<SquadSelection>();
    registry.add<StoreManager>();
    registry.add<TaptoPlayScript>();
    registry.add<Tween_Ui>();
    registry.add<UpdateValues>();
    registry.add<tweenMoveAndRotate>();
    registry.add<tweenOnlyScale>();
    registry.add<tweenScalLoop>();
}
