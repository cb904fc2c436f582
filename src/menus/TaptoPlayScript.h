#pragma once

#include <string>

#include "platform/core/Component.h"

// The start screen: on its first frame it goes on to the hub behind its loading overlay, no tap awaited.
// `isDeletePrefs` is a development reset (every profile value deleted, then money 2000000); a scene may
// not set it, so only code that means it can wipe a player's profile.
class TaptoPlayScript : public engine::Component {
    SNIPER_COMPONENT(TaptoPlayScript)

public:
    static constexpr int kResetMoney = 2000000;

    std::string NextLevelName = "2 - MainMenu";
    engine::Ref<engine::GameObject> loading;
    bool isDeletePrefs = false;

    void reflect(engine::FieldVisitor& v) override;
    void onStart() override;

    void LoadMenuScene();
    void PrivacyPolicyBtn();
};
