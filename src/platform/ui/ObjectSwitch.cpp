/*
 * Offers scene events three operations that set the target object active, inactive or the opposite
 * of its current state; without a target each does nothing.
 */
#include "platform/ui/ObjectSwitch.h"

#include "platform/core/GameObject.h"

namespace engine {

void ObjectSwitch::reflect(FieldVisitor& v) {
    field(v, "target", target);
    v.operation("Show", &ObjectSwitch::Show);
    v.operation("Hide", &ObjectSwitch::Hide);
    v.operation("Toggle", &ObjectSwitch::Toggle);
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
