#pragma once

#include "platform/core/Component.h"
#include "platform/core/ControlEvent.h"

namespace engine {

// A clickable control; clicks reach the listeners only while it is interactable and active.
class Button : public Component {
    SNIPER_COMPONENT(Button)

public:
    bool interactable = true;
    ControlEvent onClick;
    // Held down by a pointer right now; the desktop backend draws it darker.
    bool pressed = false;

    void reflect(FieldVisitor& v) override {
        field(v, "interactable", interactable);
        field(v, "onClick", onClick);
    }

    // False when the click was refused.
    bool click();
};

}  // namespace engine
