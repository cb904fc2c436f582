#pragma once

#include "platform/core/Component.h"

// A turntable view of one chosen object from a spare camera: `RotateCam` switches the player's view off,
// enables this object's camera, places it `distance` behind the object at the object's heading and
// `height` above it, looking at it, and from then on circles the object at 20 degrees a second times
// `speedMod`. The player's view comes back when this component stops.
class CamraRotation : public engine::Component {
    SNIPER_COMPONENT(CamraRotation)

public:
    float speedMod = 1.0f;
    float distance = 10.0f;
    float height = 5.0f;

    void RotateCam(engine::GameObject* shown);
    bool CanRotate() const { return CanRotate_; }

    void reflect(engine::FieldVisitor& v) override;
    void onStart() override;
    void onLateUpdate() override;
    void onDisable() override;

private:
    engine::Ref<engine::GameObject> player;
    engine::Ref<engine::GameObject> Human;
    bool CanRotate_ = false;
    // The player's view this component switched off, to switch on again when it stops.
    bool playerHidden_ = false;
};
