/*
 * Subscribes to timed reward claims while enabled and looks up each claimed index in the reward
 * list to log it. The token from onEnable is what onDisable needs to end the subscription; the
 * callback captures this, so it must not outlive the component.
 */
#include "menus/IntegrationTimedRewards.h"

#include <string>

#include "platform/core/Engine.h"
#include "platform/packages/RewardClaims.h"
#include "platform/packages/TimedRewards.h"

void IntegrationTimedRewards::onEnable() {
    token_ = engine::RewardClaims::subscribe(engine::RewardKind::Timed,
                                             [this](int index) { OnClaimPrizeTimedRewards(index); });
}

void IntegrationTimedRewards::onDisable() { engine::RewardClaims::unsubscribe(token_); }

void IntegrationTimedRewards::OnClaimPrizeTimedRewards(int index) {
    const engine::TimedRewards* rewards = engine::TimedRewards::instance();
    // A missing rewards instance and an index without a record both end as a null prize and take
    // the same logged exit.
    const engine::RewardRecord* prize = rewards ? rewards->rewardAt(index) : nullptr;
    if (!prize) {
        engine().log().write("Timed reward " + std::to_string(index) + " is not in the list");
        return;
    }
    engine().log().write(prize->unit);
    engine().log().write(std::to_string(prize->reward));
}
