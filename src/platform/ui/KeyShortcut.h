#pragma once

#include <string>

#include "platform/core/Component.h"
#include "platform/core/ControlEvent.h"

namespace engine {

// Fires its event when a key goes down, so a keyboard key can stand in for an
// on-screen button. With an `action` it listens to the input the player bound
// to that action (Pause, Help, ...) instead of its own `key`.
class KeyShortcut : public Component {
    SNIPER_COMPONENT(KeyShortcut)

public:
    std::string key = "Escape";
    std::string action;
    ControlEvent onPress;

    void reflect(FieldVisitor& v) override;
    void onUpdate() override;
};

}  // namespace engine
