#pragma once

#include "platform/core/Component.h"

// Shows the house banner at the bottom, or hides it, each time its object is switched on.
class ShowBanner : public engine::Component {
    SNIPER_COMPONENT(ShowBanner)

public:
    bool iSShowBanner = true;

    void reflect(engine::FieldVisitor& v) override { engine::field(v, "iSShowBanner", iSShowBanner); }
    void onEnable() override;
};
