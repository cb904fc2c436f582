#pragma once

#include <glm/glm.hpp>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "platform/core/Service.h"

namespace engine {

// The touch-input package: axes, keys, buttons (physical or on-screen virtual
// ones) and pointers. Backends and input scripts feed it in the poll phase of
// a frame; components read it during the frame.
class TouchInput : public Service {
public:
    struct Pointer {
        int id;
        glm::vec2 position;
        bool down;
    };

    // Starts a frame: edges of the last frame and per-frame axes are cleared.
    void beginFrame();
    void frameStarted() override { beginFrame(); }

    float GetAxis(const std::string& name) const;
    bool GetButton(const std::string& name) const;
    bool GetButtonDown(const std::string& name) const;
    bool GetButtonUp(const std::string& name) const;
    bool GetKey(const std::string& name) const;
    bool GetKeyDown(const std::string& name) const;
    glm::vec2 mousePosition() const { return mouse_; }
    bool primaryDown() const { return GetButtonDown("Fire1"); }
    bool primaryHeld() const { return GetButton("Fire1"); }
    const std::vector<Pointer>& pointers() const { return pointers_; }

    // Axes like "Mouse X" and "Mouse ScrollWheel" accumulate within a frame.
    void addAxis(const std::string& name, float delta);
    void setButton(const std::string& name, bool down);
    void setKey(const std::string& name, bool down);
    // Lets every held key go without release edges (the window lost the focus).
    void releaseKeys() { keys_.clear(); }
    void setMousePosition(const glm::vec2& position) { mouse_ = position; }
    void setPointer(int id, const glm::vec2& position, bool down);

    // Typed text waiting for the focused text field. A plain sink until text
    // fields exist: it keeps everything typed until a reader clears it.
    const std::string& focusedText() const { return focusedText_; }
    void typeText(const std::string& text) { focusedText_ += text; }
    void clearFocusedText() { focusedText_.clear(); }

private:
    std::map<std::string, float> axes_;
    std::set<std::string> buttons_, buttonsDown_, buttonsUp_;
    std::set<std::string> keys_, keysDown_;
    std::vector<Pointer> pointers_;
    glm::vec2 mouse_{0.0f};
    std::string focusedText_;
};

}  // namespace engine
