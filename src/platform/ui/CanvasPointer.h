#pragma once

#include <glm/glm.hpp>
#include <map>

#include "platform/core/Ref.h"
#include "platform/ui/RectTransform.h"

namespace engine {

class Button;
class Engine;
class InputField;
class PointerEvents;
class ScrollView;
class Slider;

// Presses on the active canvases by mouse or touch, in screen pixels (top-left
// origin). A press takes the topmost control under it (Button, Slider,
// InputField, PointerEvents or ScrollView) whose canvas groups block raycasts,
// and is refused when the control or a group above it is not interactable. A
// Button clicks when the same pointer is released over it; a Slider follows
// the pointer while it is held; an InputField takes the focus, which any other
// press ends; a ScrollView is dragged; PointerEvents hear down, up and click
// with the pointer's id.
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
        Ref<ScrollView> scroll;
        Ref<PointerEvents> events;
        CanvasRect rect;
        glm::vec2 last;
    };

    static void drag(Slider& slider, const CanvasRect& rect, float x);
    void endEditingExcept(const InputField* kept) const;

    Engine& engine_;
    std::map<int, Hold> holds_;
};

}  // namespace engine
