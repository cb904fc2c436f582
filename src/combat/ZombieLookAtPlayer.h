#pragma once

#include "platform/core/Component.h"

// Keeps a zombie turned toward the main camera.
class ZombieLookAtPlayer : public engine::Component {
    SNIPER_COMPONENT(ZombieLookAtPlayer)

public:
    engine::Ref<engine::GameObject> camra;

    void reflect(engine::FieldVisitor& v) override;
    void onEnable() override;
    void onFixedUpdate() override;
};
