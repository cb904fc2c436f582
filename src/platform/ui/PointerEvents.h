#pragma once

#include "platform/core/Component.h"
#include "platform/core/ControlEvent.h"

namespace engine {

// Reports presses on its canvas object with the pointer that made them (the
// mouse is -1, touches their finger id), so a control can tell fingers apart.
// A click is a release over the object by the pointer that pressed it.
class PointerEvents : public Component {
    SNIPER_COMPONENT(PointerEvents)

public:
    ControlEvent onPointerDown;
    ControlEvent onPointerUp;
    ControlEvent onPointerClick;

    void reflect(FieldVisitor& v) override;

    int lastPointerId() const { return lastPointerId_; }
    void pointerDown(int pointer);
    void pointerUp(int pointer, bool overObject);

private:
    int lastPointerId_ = -1;
};

}  // namespace engine
