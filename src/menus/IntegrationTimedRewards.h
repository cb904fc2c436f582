#pragma once

#include "platform/core/Component.h"

// Logs each timed prize claimed while its object is on: its unit, then its amount. The claim itself is
// paid by the rewards' payer.
class IntegrationTimedRewards : public engine::Component {
    SNIPER_COMPONENT(IntegrationTimedRewards)

public:
    void onEnable() override;
    void onDisable() override;
    void OnClaimPrizeTimedRewards(int index);

private:
    int token_ = 0;
};
