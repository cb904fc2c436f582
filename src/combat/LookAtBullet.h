/*
 * Holds the reference to the point faced; it may be empty, and then nothing turns.
 */
#pragma once

#include "platform/core/Component.h"

// Keeps facing a given point.
class LookAtBullet : public engine::Component {
    SNIPER_COMPONENT(LookAtBullet)

public:
    engine::Ref<engine::GameObject> target;

    void reflect(engine::FieldVisitor& v) override;
    void onUpdate() override;
};
