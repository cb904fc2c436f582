/*
 * Passes a click on to the listeners, or refuses it.
 */
#include "platform/ui/Button.h"

namespace engine {

bool Button::click() {
    if (!interactable || !isActiveAndEnabled()) return false;
    onClick.invoke();
    return true;
}

}  // namespace engine
