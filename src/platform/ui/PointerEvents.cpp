/*
 * Passes a pointer's press and release on as events, unless the component is inactive. The pointer
 * id is stored first so handlers can read it, and up comes before click.
 */
#include "platform/ui/PointerEvents.h"

namespace engine {

void PointerEvents::reflect(FieldVisitor& v) {
    field(v, "onPointerDown", onPointerDown);
    field(v, "onPointerUp", onPointerUp);
    field(v, "onPointerClick", onPointerClick);
}

void PointerEvents::pointerDown(int pointer) {
    if (!isActiveAndEnabled()) return;
    lastPointerId_ = pointer;
    onPointerDown.invoke();
}

void PointerEvents::pointerUp(int pointer, bool overObject) {
    if (!isActiveAndEnabled()) return;
    lastPointerId_ = pointer;
    onPointerUp.invoke();
    if (overObject) onPointerClick.invoke();
}

}  // namespace engine
