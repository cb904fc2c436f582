/*
 * Asks the ad service to show or hide the banner at every enable.
 */
#include "menus/ShowBanner.h"

#include "platform/core/Engine.h"
#include "platform/packages/AdService.h"

void ShowBanner::onEnable() {
    engine::AdService& ads = engine().service<engine::AdService>();
    if (iSShowBanner)
        ads.showBanner();
    else
        ads.hideBanner();
}
