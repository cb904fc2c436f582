/*
 * Translates the stored consent answer and starts the advert service with it; a missing answer
 * reads as 0 and so counts as not asked.
 */
#include "menus/AdsInitializer.h"

#include "platform/core/Engine.h"
#include "platform/core/PrefStore.h"
#include "platform/packages/AdService.h"

void AdsInitializer::onCreated() {
    const int answer = engine().prefs().getInt("AdConsent", 0);
    engine::AdConsent consent = engine::AdConsent::NotAsked;
    if (answer == 1) consent = engine::AdConsent::Personalised;
    if (answer == 2) consent = engine::AdConsent::NotPersonalised;
    engine().service<engine::AdService>().initialize(consent);
}
