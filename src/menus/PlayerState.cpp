/*
 * Fills the campaign bar from the completed level count and answers the hub's buttons. The bar is
 * set on enable, not per frame, so new progress appears the next time the object is enabled.
 */
#include "menus/PlayerState.h"

#include <algorithm>

#include "menus/MenuLinks.h"
#include "profile/PlayerPrefManager.h"

void PlayerState::reflect(engine::FieldVisitor& v) {
    field(v, "playerState", playerState);
    v.operation("RateUsBtn", &PlayerState::RateUsBtn);
    v.operation("PrivacyPolicyBtn", &PlayerState::PrivacyPolicyBtn);
    v.operation("RewardedBtnClick", &PlayerState::RewardedBtnClick);
}

void PlayerState::onEnable() {
    if (engine::Image* bar = playerState.get())
        bar->fillAmount = progress(PlayerPrefManager::GetCompletedLevel());
    sound_.lookUp(engine());
}

// A counter of any size costs one multiplication, not a step per level.
float PlayerState::progress(int completed) {
    // 7 levels give 0.35; 20 or more stay at 1, and a negative count gives 0.
    return std::clamp(kShareOfALevel * static_cast<float>(completed), 0.0f, 1.0f);
}

void PlayerState::RateUsBtn() {
    sound_.playButton();
    menus::openLink(engine(), menus::Link::StoreListing);
}

void PlayerState::PrivacyPolicyBtn() { menus::openLink(engine(), menus::Link::PrivacyPolicy); }
// Plays the click and does nothing else.
void PlayerState::RewardedBtnClick() { sound_.playButton(); }
