#include "platform/core/ControlEvent.h"

#include "platform/core/GameObject.h"

namespace engine {

void ControlEvent::invoke() const {
    // Copies, because a handler may load a scene or rebind this very control.
    const auto bindings = bindings_;
    const auto listeners = listeners_;
    for (const OperationBinding& binding : bindings) {
        GameObject* target = binding.target.get();
        if (!target) continue;
        Component* component = target->getComponent(binding.component);
        // Controls reach only live, running components, as a pressed button would.
        if (component && component->isActiveAndEnabled())
            component->callOperation(binding.operation, binding.argument);
    }
    for (const auto& listener : listeners) listener();
}

}  // namespace engine
