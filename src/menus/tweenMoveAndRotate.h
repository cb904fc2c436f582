#pragma once

#include "menus/PlacementLegs.h"

// A menu element that swings its move, starts its turn over each leg and scales to its target once.
// The legs start on its first frame and are never stopped or started again.
class tweenMoveAndRotate : public PlacementLegs {
    SNIPER_COMPONENT(tweenMoveAndRotate)

public:
    void onStart() override;
};
