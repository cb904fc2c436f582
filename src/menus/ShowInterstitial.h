#pragma once

#include "platform/core/Component.h"

// Shows a house interstitial each time its object is switched on; play goes on at once.
class ShowInterstitial : public engine::Component {
    SNIPER_COMPONENT(ShowInterstitial)

public:
    void onEnable() override;
};
