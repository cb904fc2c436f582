#pragma once

#include <glm/glm.hpp>
#include <optional>
#include <vector>

#include "platform/core/GameObject.h"
#include "platform/core/Ref.h"
#include "platform/ui/CanvasPointer.h"

namespace engine {

class Engine;

enum class FocusMove { Next, Previous, Up, Down, Left, Right };

// The keyboard and gamepad focus among the canvas controls (buttons, sliders,
// input fields). A control can take the focus only while a click at its middle
// would reach it and it would accept the click, so hidden, covered and
// non-interactable controls are skipped and an open modal keeps the focus
// inside itself. Next and Previous walk the reading order (rows top to bottom,
// each left to right) round and round; a direction goes to the nearest control
// in line that way (overlapping across the move), else to the closest one of
// the nearest row that way, and stays put at the edge. Pressing the focused control goes through
// the same pointer path as a click, so its press look and click sounds follow.
class FocusNavigator {
public:
    FocusNavigator(Engine& engine, CanvasPointer& pointer) : engine_(engine), pointer_(pointer) {}

    // With nothing focused yet, any move focuses the first control in reading
    // order. False when no control can take the focus.
    bool move(FocusMove move, const glm::vec2& screen);
    // The focused control while it can still take the focus; null otherwise.
    GameObject* focused(const glm::vec2& screen) const;
    std::optional<CanvasRect> focusedRect(const glm::vec2& screen) const;
    // Down presses the focused control at its middle, up releases it there.
    // False when the down found nothing focused.
    bool press(bool down, const glm::vec2& screen);
    // Moves a focused slider by a tenth of its range (one for whole numbers);
    // false when the focus is not on a slider.
    bool stepSlider(int direction, const glm::vec2& screen);
    void clear() { focused_ = nullptr; }

private:
    struct Target {
        GameObject* control;
        CanvasRect rect;
        glm::vec2 middle() const { return {rect.x + rect.width / 2, rect.y + rect.height / 2}; }
    };

    std::vector<Target> targets(const glm::vec2& screen) const;
    static void readingOrder(std::vector<Target>& targets);
    struct Step;
    static Step stepTo(const Target& from, const Target& to, FocusMove move);
    static const Target* toward(const std::vector<Target>& targets, const Target& from, FocusMove move);

    Engine& engine_;
    CanvasPointer& pointer_;
    Ref<GameObject> focused_;
    std::optional<CanvasRect> pressedRect_;
};

}  // namespace engine
