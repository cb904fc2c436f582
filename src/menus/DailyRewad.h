#pragma once

#include "platform/core/Component.h"

namespace engine {
struct RewardRecord;
}

// The one daily-rewards holder of a run: it keeps its object (the daily rewards and their panel) across
// scene loads and is the payer of every daily and timed prize, on whichever screen it is claimed. Its
// panel opens by itself only the first time in a run.
class DailyRewad : public engine::Component {
    SNIPER_COMPONENT(DailyRewad)

public:
    static engine::Ref<DailyRewad> instence;
    static bool isRewarBoxActive;
    static void resetClassWideState();

    void onCreated() override;
    void onStart() override;
    void onDestroy() override;
    void onUpdate() override;

    // Credits a prize by its unit, or by its amount when it names none (under 10 gold, else money);
    // false for a prize of nothing, which is then not claimed.
    static bool credit(const engine::RewardRecord& prize);

private:
    void gatePanel();

    int claimTokens_[2] = {0, 0};
    bool waiting_ = false;
};
