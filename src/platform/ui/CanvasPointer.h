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

// What a press at a point of the screen lands on.
struct CanvasHit {
    // The topmost widget under the point that takes presses; null: the world.
    GameObject* widget = nullptr;
    // The control that widget belongs to (itself or its nearest ancestor with
    // one); null when the press stops at something drawn.
    GameObject* control = nullptr;
    CanvasRect rect;  // the control's rectangle
};

enum class PressResult { Control, Stopped, World };

// Presses on the active canvases by mouse or touch, in screen pixels (top-left
// origin). A press stops at the topmost widget under it that is drawn (an Image,
// RawImage or Text left a raycast target) or is a control (Button, Slider,
// InputField, PointerEvents or ScrollView), among those whose canvas groups
// block raycasts; while a modal is open only widgets inside the topmost count
// and nothing reaches the world. The press goes to the control of that widget or
// of its nearest ancestor, and stops there when there is none or it is not
// interactable. A Button clicks when the same pointer is released over it; a
// Slider follows the pointer while it is held; an InputField takes the focus,
// which any other press ends; a ScrollView is dragged; PointerEvents hear down,
// up and click with the pointer's id.
class CanvasPointer {
public:
    explicit CanvasPointer(Engine& engine) : engine_(engine) {}

    CanvasHit hitAt(const glm::vec2& at, const glm::vec2& screen) const;
    // Whether the object has a live control, and whether that control would take
    // a press (it and its groups interactable).
    static bool hasControl(const GameObject& object);
    static bool accepts(const GameObject& control);
    PressResult press(int pointer, const glm::vec2& at, const glm::vec2& screen);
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

    static bool takesPresses(const GameObject& object);
    static GameObject* controlOf(GameObject& widget, const GameObject* stopAt, const GameObject* modal);
    static void drag(Slider& slider, const CanvasRect& rect, float x);
    void endEditingExcept(const InputField* kept) const;

    Engine& engine_;
    std::map<int, Hold> holds_;
};

}  // namespace engine
