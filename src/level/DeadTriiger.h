#pragma once

#include "platform/animation/Animator.h"
#include "platform/core/Component.h"

// A trigger volume tied to a civilian: when the scripted "Action" object reaches
// it, the civilian dies and then the level fails.
class DeadTriiger : public engine::Component {
    SNIPER_COMPONENT(DeadTriiger)

public:
    engine::Ref<engine::GameObject> Civilian;

    void reflect(engine::FieldVisitor& v) override;
    void onStart() override;
    void onTriggerEnter(engine::GameObject& other) override;

private:
    void Enable();
    void levelFailed();

    engine::Ref<engine::Animator> anim;
};
