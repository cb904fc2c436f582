/*
 * Asks the input service on each update whether the key went down and, if so, fires the event.
 */
#include "platform/ui/KeyShortcut.h"

#include "platform/core/Engine.h"
#include "platform/input/TouchInput.h"

namespace engine {

void KeyShortcut::reflect(FieldVisitor& v) {
    field(v, "key", key);
    field(v, "onPress", onPress);
}

void KeyShortcut::onUpdate() {
    if (engine().service<engine::TouchInput>().GetKeyDown(key)) onPress.invoke();
}

}  // namespace engine
