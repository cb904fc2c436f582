/*
 * Offers Show, Hide and Toggle as named operations through reflect. Each does nothing without a
 * target, and Toggle goes by the target's activeSelf.
 */
#include "platform/ui/ObjectSwitch.h"

#include "platform/core/GameObject.h"

namespace engine {

void ObjectSwitch::reflect(FieldVisitor& v) {
    field(v, "target", target);
    v.operation("Show", [this] { Show(); });
    v.operation("Hide", [this] { Hide(); });
    v.operation("Toggle", [this] { Toggle(); });
}

void ObjectSwitch::Show() {
    if (target) target->setActive(true);
}

void ObjectSwitch::Hide() {
    if (target) target->setActive(false);
}

void ObjectSwitch::Toggle() {
    if (target) target->setActive(!target->activeSelf());
}

}  // namespace engine
