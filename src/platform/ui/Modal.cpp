/*
 * Ties a panel's place on the ModalStack to its being enabled, and closes it through whatever
 * onClose is bound to.
 */
#include "platform/ui/Modal.h"

#include "platform/core/Engine.h"
#include "platform/ui/ModalStack.h"

namespace engine {

void Modal::reflect(FieldVisitor& v) {
    field(v, "onClose", onClose);
    v.operation("Close", &Modal::close);
}

void Modal::onEnable() { engine().service<engine::ModalStack>().open(*this); }

void Modal::onDisable() { engine().service<engine::ModalStack>().close(*this); }

bool Modal::close() {
    // Without a binding nothing runs.
    if (onClose.empty()) return false;
    onClose.invoke();
    return true;
}

}  // namespace engine
