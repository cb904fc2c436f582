#pragma once

#include "platform/core/Component.h"

// A menu element that scales to its target once on its first frame; with `Istrue` it also pulses between
// its start scale and the target from then on.
class tweenOnlyScale : public engine::Component {
    SNIPER_COMPONENT(tweenOnlyScale)

public:
    float xNewScl = 0.0f, yNewScl = 0.0f, zNewScl = 0.0f;
    float scalingtime = 0.0f;
    bool Istrue = false;

    void reflect(engine::FieldVisitor& v) override;
    void onStart() override;
};
