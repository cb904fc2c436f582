#pragma once

#include "platform/core/Component.h"

// Starts the advert service when its object is created, handing it the player's stored consent answer
// ("AdConsent": 1 personalised, 2 not, anything else not asked).
class AdsInitializer : public engine::Component {
    SNIPER_COMPONENT(AdsInitializer)

public:
    void onCreated() override;
};
