/*
 * Asks the ad service for an interstitial at every enable.
 */
#include "menus/ShowInterstitial.h"

#include "platform/core/Engine.h"
#include "platform/packages/AdService.h"

void ShowInterstitial::onEnable() { engine().service<engine::AdService>().showInterstitial(); }
