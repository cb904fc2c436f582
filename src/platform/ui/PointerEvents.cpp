/*
 * Turns presses, drags and releases into events, ignoring them while the component is inactive or
 * disabled.
 */
#include "platform/ui/PointerEvents.h"

namespace engine {

void PointerEvents::reflect(FieldVisitor& v) {
    field(v, "onPointerDown", onPointerDown);
    field(v, "onPointerUp", onPointerUp);
    field(v, "onPointerClick", onPointerClick);
    field(v, "onDrag", onDrag);
}

void PointerEvents::pointerDown(int pointer, const glm::vec2& at) {
    if (!isActiveAndEnabled()) return;
    // Stored before the event fires, so handlers can read which pointer it was and where.
    lastPointerId_ = pointer;
    lastPosition_ = at;
    onPointerDown.invoke();
}

void PointerEvents::pointerDrag(int pointer, const glm::vec2& at) {
    if (!isActiveAndEnabled()) return;
    lastPointerId_ = pointer;
    lastPosition_ = at;
    onDrag.invoke();
}

void PointerEvents::pointerUp(int pointer, const glm::vec2& at, bool overObject) {
    if (!isActiveAndEnabled()) return;
    lastPointerId_ = pointer;
    lastPosition_ = at;
    onPointerUp.invoke();
    // Click follows up, and fires even if an up handler disabled the component.
    if (overObject) onPointerClick.invoke();
}

}  // namespace engine
