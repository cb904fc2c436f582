/*
 * Keeps one holder alive and lets it pay prizes and open the rewards panel. The first holder
 * created registers credit() as the payer and refreshes the shown balances on each claim; a later
 * one destroys itself. gatePanel, called from onStart, from the rewards' own event and from
 * onUpdate while waiting, decides through the shared isRewarBoxActive flag whether the panel
 * shows.
 */
#include "menus/DailyRewad.h"

#include "platform/core/ClassWideState.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/packages/DailyRewards.h"
#include "platform/packages/RewardClaims.h"
#include "platform/ui/ModalStack.h"
#include "profile/Data.h"
#include "profile/PlayerPrefManager.h"
#include "profile/Saturating.h"

engine::Ref<DailyRewad> DailyRewad::instence;
bool DailyRewad::isRewarBoxActive = false;

namespace {
const engine::ClassWideState::Owner kClassWideState(&DailyRewad::resetClassWideState);
constexpr int kSmallestMoneyPrize = 10;
}  // namespace

void DailyRewad::resetClassWideState() {
    instence = nullptr;
    isRewarBoxActive = false;
}

void DailyRewad::onCreated() {
    engine().keepAcrossLoads(gameObject());
    if (instence) {
        engine().destroy(gameObject());
        return;
    }
    instence = this;
    engine::RewardClaims::setPayer(&DailyRewad::credit);
    // The kind's value is the index into two slots, so the two kinds must be numbered 0 and 1.
    for (const auto kind : {engine::RewardKind::Daily, engine::RewardKind::Timed})
        claimTokens_[static_cast<int>(kind)] =
            engine::RewardClaims::subscribe(kind, [](int) { Data::RaiseOnUpdateValue(); });
}

void DailyRewad::onDestroy() {
    // A duplicate being destroyed must not take away the payer the surviving holder registered.
    if (instence.get() != this) return;
    engine::RewardClaims::setPayer(nullptr);
    for (const int token : claimTokens_) engine::RewardClaims::unsubscribe(token);
}

void DailyRewad::onStart() {
    if (instence.get() != this) return;
    engine::DailyRewards* rewards = gameObject().getComponent<engine::DailyRewards>();
    if (!rewards) return;
    // The listener holds a Ref instead of a bare pointer, so it does nothing once the holder is
    // gone.
    engine::Ref<DailyRewad> self(this);
    rewards->onInitialized.addListener([self] {
        if (DailyRewad* holder = self.get()) holder->gatePanel();
    });
    rewards->onClaimed.addListener([] { isRewarBoxActive = true; });
    rewards->onClosed.addListener([] { isRewarBoxActive = true; });
    // The rewards may have started before this holder listened.
    gatePanel();
}

// A question already on screen (the first run's consent and name) is answered before the prize opens over
// it, so the prize waits for the screen to be free.
void DailyRewad::gatePanel() {
    engine::DailyRewards* rewards = gameObject().getComponent<engine::DailyRewards>();
    engine::GameObject* panel = rewards ? rewards->canvas.get() : nullptr;
    waiting_ = false;
    if (!panel) return;
    if (!isRewarBoxActive && !engine().service<engine::ModalStack>().empty()) {
        waiting_ = true;
        return;
    }
    // The first call to get this far opens the panel and sets the flag; a later call finds it set
    // and hides the panel.
    panel->setActive(!isRewarBoxActive);
    isRewarBoxActive = true;
}

void DailyRewad::onUpdate() {
    if (waiting_) gatePanel();
}

bool DailyRewad::credit(const engine::RewardRecord& prize) {
    if (prize.reward <= 0) return false;
    // Without a unit, 9 is paid as gold and 10 as money. An unknown unit is refused before any
    // balance changes.
    const bool gold = prize.unit.empty() ? prize.reward < kSmallestMoneyPrize : prize.unit == "gold";
    if (!gold && !prize.unit.empty() && prize.unit != "money") return false;
    if (gold)
        PlayerPrefManager::SetGold(saturatingAdd(PlayerPrefManager::GetGold(), prize.reward));
    else
        PlayerPrefManager::SetMoney(saturatingAdd(PlayerPrefManager::GetMoney(), prize.reward));
    return true;
}
