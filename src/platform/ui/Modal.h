#pragma once

#include "platform/core/Component.h"
#include "platform/core/ControlEvent.h"

namespace engine {

// Marks a panel as modal: while it is shown it sits on the ModalStack, and while
// it is the topmost open modal it alone takes the presses. The back action (Esc)
// closes the topmost by firing onClose; a modal without a close binding stays
// open, so a result screen cannot be dismissed by Esc.
class Modal : public Component {
    SNIPER_COMPONENT(Modal)

public:
    ControlEvent onClose;

    void reflect(FieldVisitor& v) override;
    void onEnable() override;
    void onDisable() override;

    // Fires the close binding; false when there is none.
    bool close();
};

}  // namespace engine
