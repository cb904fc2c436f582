#pragma once

#include "platform/core/Component.h"

// Turns its object about its own up axis with the horizontal pointer motion while the primary button or
// a finger is held. Each held frame turns it by -5 times the sum of this frame's and the last held
// frame's "Mouse X", so the first frame of a drag pairs with the last of the drag before it.
class RotateCharacter : public engine::Component {
    SNIPER_COMPONENT(RotateCharacter)

public:
    float f_lastX = 0.0f;
    float f_difX = 0.5f;

    void onUpdate() override;
};
