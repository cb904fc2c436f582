#pragma once

#include <vector>

#include "platform/core/Component.h"

// Shows the model of the gun in play: the profile's choice when the level was
// entered from the level selection, else the scene's own GunNumber.
class ActivateGunScipt : public engine::Component {
    SNIPER_COMPONENT(ActivateGunScipt)

public:
    int GunNumber = 0;
    std::vector<engine::Ref<engine::GameObject>> guns;

    void reflect(engine::FieldVisitor& v) override;
    void onEnable() override;
};
