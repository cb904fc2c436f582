/*
 * Polls one input each update and fires onPress in the frame it goes down.
 */
#include "platform/ui/KeyShortcut.h"

#include "platform/core/Engine.h"
#include "platform/input/TouchInput.h"
#include "platform/ui/KeyBindings.h"

namespace engine {

void KeyShortcut::reflect(FieldVisitor& v) {
    field(v, "key", key);
    field(v, "action", action);
    field(v, "onPress", onPress);
    // Refuses a misspelt action here, since onUpdate would otherwise quietly fall back to key.
    if (!action.empty() && !KeyBindings::named(action))
        v.refuse("action", "must be empty or one of " + KeyBindings::namesList());
}

void KeyShortcut::onUpdate() {
    // An empty action matches no name, so key is used.
    const auto bound = KeyBindings::named(action);
    const bool pressed = bound ? engine().service<engine::KeyBindings>().pressed(*bound)
                               : engine().service<engine::TouchInput>().GetKeyDown(key);
    if (pressed) onPress.invoke();
}

}  // namespace engine
