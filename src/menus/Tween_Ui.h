#pragma once

#include "menus/PlacementLegs.h"

// A menu element that swings its move and scale back and forth while its turn starts over each leg.
// The legs start on its first frame and are never stopped or started again.
class Tween_Ui : public PlacementLegs {
    SNIPER_COMPONENT(Tween_Ui)

public:
    void onStart() override;
};
