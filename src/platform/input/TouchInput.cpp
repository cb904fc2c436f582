/*
 * Keeps what is held apart from the edges of the current frame. The button and key setters record
 * an edge only when the held state changes, and beginFrame clears edges and axes but leaves held
 * buttons and keys alone. Input must be fed after beginFrame, or its edges are wiped before
 * components can read them.
 */
#include "platform/input/TouchInput.h"

#include <algorithm>

namespace engine {

void TouchInput::beginFrame() {
    axes_.clear();
    buttonsDown_.clear();
    buttonsUp_.clear();
    keysDown_.clear();
    // A lifted pointer stays listed until the next frame starts, so readers can see it once with
    // down false.
    std::erase_if(pointers_, [](const Pointer& p) { return !p.down; });
}

float TouchInput::GetAxis(const std::string& name) const {
    auto it = axes_.find(name);
    return it == axes_.end() ? 0.0f : it->second;
}

bool TouchInput::GetButton(const std::string& name) const { return buttons_.count(name) > 0; }
bool TouchInput::GetButtonDown(const std::string& name) const { return buttonsDown_.count(name) > 0; }
bool TouchInput::GetButtonUp(const std::string& name) const { return buttonsUp_.count(name) > 0; }
bool TouchInput::GetKey(const std::string& name) const { return keys_.count(name) > 0; }
bool TouchInput::GetKeyDown(const std::string& name) const { return keysDown_.count(name) > 0; }

void TouchInput::addAxis(const std::string& name, float delta) { axes_[name] += delta; }

void TouchInput::setButton(const std::string& name, bool down) {
    // Repeating the current state adds no edge. A press and release within one frame leave both
    // edges set, though the button is no longer held.
    if (down == GetButton(name)) return;
    if (down) {
        buttons_.insert(name);
        buttonsDown_.insert(name);
    } else {
        buttons_.erase(name);
        buttonsUp_.insert(name);
    }
}

void TouchInput::setKey(const std::string& name, bool down) {
    if (down == GetKey(name)) return;
    if (down) {
        keys_.insert(name);
        keysDown_.insert(name);
    } else {
        keys_.erase(name);
    }
}

void TouchInput::setPointer(int id, const glm::vec2& position, bool down) {
    auto it = std::find_if(pointers_.begin(), pointers_.end(), [id](const Pointer& p) { return p.id == id; });
    if (it == pointers_.end())
        pointers_.push_back({id, position, down});
    else
        *it = {id, position, down};
}

}  // namespace engine
