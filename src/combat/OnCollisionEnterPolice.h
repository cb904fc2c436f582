#pragma once

#include "platform/core/Component.h"

// A police car's lights and siren: on from the start, and on again for a while
// after each vehicle crash.
class OnCollisionEnterPolice : public engine::Component {
    SNIPER_COMPONENT(OnCollisionEnterPolice)

public:
    engine::Ref<engine::GameObject> Blue;
    engine::Ref<engine::GameObject> Red;
    engine::Ref<engine::GameObject> AudioSource;

    void reflect(engine::FieldVisitor& v) override;
    void onStart() override;
    void onCollisionEnter(engine::GameObject& other) override;

    void OffAllGameObj();

private:
    void showAll(bool on);
};
