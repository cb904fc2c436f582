#pragma once

#include "platform/core/Component.h"
#include "platform/ui/Image.h"
#include "profile/ButtonSoundLookup.h"

// The hub's campaign progress bar, a twentieth per completed level, and its link buttons.
class PlayerState : public engine::Component {
    SNIPER_COMPONENT(PlayerState)

public:
    static constexpr float kShareOfALevel = 0.05f;

    engine::Ref<engine::Image> playerState;

    void reflect(engine::FieldVisitor& v) override;
    void onEnable() override;

    void RateUsBtn();
    void PrivacyPolicyBtn();
    void RewardedBtnClick();

    // The bar's fill for that many completed levels.
    static float progress(int completed);

private:
    ButtonSoundLookup sound_;
};
