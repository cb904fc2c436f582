#pragma once

#include "platform/core/Component.h"
#include "platform/packages/ScopeControls.h"
#include "platform/ui/Text.h"

// The ammunition label the gun updates: rounds in the clip over clip size.
class UpdateBullet : public engine::Component, public engine::AmmoDisplay {
    SNIPER_COMPONENT(UpdateBullet)

public:
    static engine::Ref<UpdateBullet> instence;
    // Puts the class-wide values back as a fresh launch finds them.
    static void resetClassWideState();

    void onCreated() override;
    void onStart() override;

    void RemainingBullet(int clip, int clipSize) override;

private:
    engine::Text* label();

    engine::Ref<engine::Text> BulleText;
};
