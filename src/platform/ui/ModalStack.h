#pragma once

#include <vector>

#include "platform/core/Ref.h"
#include "platform/core/Service.h"

namespace engine {

class GameObject;
class Modal;

// The open modal panels, the last shown on top. While one is open the input
// router sends presses only to controls inside the topmost, never to the world,
// and frees a captured cursor; the back action closes the topmost.
class ModalStack : public Service {
public:
    // Puts the modal on top (a modal shown again moves up).
    void open(Modal& modal);
    void close(Modal& modal);

    // The topmost open modal; null when none is open.
    Modal* top() const;
    bool empty() const { return top() == nullptr; }
    // True when no modal is open or the object is the topmost modal's or lies below it.
    bool admits(const GameObject& object) const;
    // The back action of any device (Esc, a gamepad's B): fires the topmost
    // modal's close binding. False when no modal is
    // open, so the key is the game's.
    bool back();

private:
    void prune();

    std::vector<Ref<Modal>> open_;
};

}  // namespace engine
