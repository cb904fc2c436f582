#pragma once

#include "platform/core/Component.h"

namespace engine {

// Lets a control show or hide another object (a panel), as scene data asks.
class ObjectSwitch : public Component {
    SNIPER_COMPONENT(ObjectSwitch)

public:
    Ref<GameObject> target;

    void reflect(FieldVisitor& v) override;
    void Show();
    void Hide();
    void Toggle();
};

}  // namespace engine
