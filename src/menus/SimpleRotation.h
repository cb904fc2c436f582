#pragma once

#include "platform/core/Component.h"

// Spins its object about the world's up axis by a fixed step every frame.
class SimpleRotation : public engine::Component {
    SNIPER_COMPONENT(SimpleRotation)

public:
    // Degrees a frame, not a second: the turn's speed follows the frame rate.
    float rotationSpeed = 3.0f;

    void reflect(engine::FieldVisitor& v) override;
    void onUpdate() override;
};
