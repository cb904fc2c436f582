/*
 * Keeps the open modals in the order they were shown and answers which is on top and which objects
 * may take presses.
 */
#include "platform/ui/ModalStack.h"

#include <algorithm>

#include "platform/core/GameObject.h"
#include "platform/ui/Modal.h"

namespace engine {

void ModalStack::open(Modal& modal) {
    // Removing it first keeps one entry per modal and moves a reopened one to the end.
    close(modal);
    open_.emplace_back(&modal);
}

void ModalStack::close(Modal& modal) {
    std::erase_if(open_, [&modal](const Ref<Modal>& entry) { return entry.get() == &modal; });
    prune();
}

void ModalStack::prune() {
    std::erase_if(open_, [](const Ref<Modal>& entry) { return !entry; });
}

Modal* ModalStack::top() const {
    // Skips references whose modal is gone, as pruning happens only in open and close.
    for (auto entry = open_.rbegin(); entry != open_.rend(); ++entry)
        if (Modal* modal = entry->get()) return modal;
    return nullptr;
}

bool ModalStack::admits(const GameObject& object) const {
    const Modal* modal = top();
    if (!modal) return true;
    // Climbs from the object through its parents, so controls nested at any depth are admitted.
    for (const GameObject* at = &object; at; at = at->parent())
        if (at == &modal->gameObject()) return true;
    return false;
}

bool ModalStack::back() {
    Modal* modal = top();
    if (!modal) return false;
    // Esc belongs to the topmost modal even when it has no way to close.
    modal->close();
    return true;
}

}  // namespace engine
