#pragma once

#include <glm/glm.hpp>
#include <map>

#include "platform/core/Ref.h"
#include "platform/ui/RectTransform.h"

namespace engine {

class Button;
class Engine;
class Slider;

// Presses on the active canvases by mouse or touch, in screen pixels (top-left
// origin). A press takes the topmost interactable Button or Slider under it; a
// Button clicks when the same pointer is released over it; a Slider follows
// the pointer while it is held.
class CanvasPointer {
public:
    explicit CanvasPointer(Engine& engine) : engine_(engine) {}

    // True when the press landed on a control.
    bool press(int pointer, const glm::vec2& at, const glm::vec2& screen);
    void move(int pointer, const glm::vec2& at);
    void release(int pointer, const glm::vec2& at);

private:
    struct Hold {
        Ref<Button> button;
        Ref<Slider> slider;
        CanvasRect rect;
    };

    static void drag(Slider& slider, const CanvasRect& rect, float x);

    Engine& engine_;
    std::map<int, Hold> holds_;
};

}  // namespace engine
