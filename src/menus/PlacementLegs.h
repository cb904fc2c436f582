#pragma once

#include "platform/core/Component.h"

// The fields a menu element's move, turn and scale legs share: where each goes and how long one leg lasts.
class PlacementLegs : public engine::Component {
public:
    float xNew = 0.0f, yNew = 0.0f, zNew = 0.0f;
    float xNewRot = 0.0f, yNewRot = 0.0f, zNewRot = 0.0f;
    float xNewScl = 0.0f, yNewScl = 0.0f, zNewScl = 0.0f;
    float movingtime = 0.0f;
    float rotatingtime = 0.0f;
    float scalingtime = 0.0f;

    void reflect(engine::FieldVisitor& v) override;
};
