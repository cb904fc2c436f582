#pragma once

#include "platform/core/Component.h"

// A menu element that pulses between its start scale and a target from its first frame on.
class tweenScalLoop : public engine::Component {
    SNIPER_COMPONENT(tweenScalLoop)

public:
    float xNewScl = 0.0f, yNewScl = 0.0f, zNewScl = 0.0f;
    float scalingtime = 0.0f;

    void reflect(engine::FieldVisitor& v) override;
    void onStart() override;
};
