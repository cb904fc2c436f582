#include "menus/MenuComponents.h"

#include "menus/ExitDialog.h"
#include "menus/GettingName.h"
#include "menus/LevelSelect.h"
#include "menus/LoadingScreen.h"
#include "menus/MainMenu.h"
#include "menus/MenuNotice.h"
#include "menus/PlayerState.h"
#include "menus/PrivacyPolicyLink.h"
#include "menus/RatingDialog.h"
#include "menus/TaptoPlayScript.h"
#include "menus/UpdateValues.h"
#include "platform/core/ComponentRegistry.h"

void registerMenuComponents(engine::ComponentRegistry& registry) {
    registry.add<ExitDialog>();
    registry.add<GettingName>();
    registry.add<LevelSelect>();
    registry.add<LoadingScreen>();
    registry.add<MainMenu>();
    registry.add<MenuNotice>();
    registry.add<PlayerState>();
    registry.add<PrivacyPolicyLink>();
    registry.add<RatingDialog>();
    registry.add<TaptoPlayScript>();
    registry.add<UpdateValues>();
}
