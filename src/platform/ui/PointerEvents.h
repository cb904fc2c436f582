#pragma once

#include <glm/glm.hpp>

#include "platform/core/Component.h"
#include "platform/core/ControlEvent.h"

namespace engine {

// Reports presses on its canvas object with the pointer that made them (the
// mouse is -1, touches their finger id) and where it was, so a control can tell
// fingers apart. A drag is a move of a pointer that pressed it, wherever the
// pointer has gone since. A click is a release over the object by the pointer
// that pressed it.
class PointerEvents : public Component {
    SNIPER_COMPONENT(PointerEvents)

public:
    ControlEvent onPointerDown;
    ControlEvent onPointerUp;
    ControlEvent onPointerClick;
    ControlEvent onDrag;

    void reflect(FieldVisitor& v) override;

    int lastPointerId() const { return lastPointerId_; }
    // Screen pixels from the top left.
    glm::vec2 lastPosition() const { return lastPosition_; }
    void pointerDown(int pointer, const glm::vec2& at);
    void pointerDrag(int pointer, const glm::vec2& at);
    void pointerUp(int pointer, const glm::vec2& at, bool overObject);

private:
    int lastPointerId_ = -1;
    glm::vec2 lastPosition_{0.0f};
};

}  // namespace engine
