/*
 * Routes presses, moves and releases to buttons and sliders. press finds a control and stores it
 * in holds_ under the pointer's number, and move and release look it up there, so several touches
 * can each hold a control of their own. The rectangle is kept from the press, so later layout
 * changes don't alter a running drag or click test.
 */
#include "platform/backend/desktop/CanvasPointer.h"

#include <algorithm>

#include "platform/core/Engine.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Slider.h"

namespace engine {

bool CanvasPointer::press(int pointer, const glm::vec2& at, const glm::vec2& screen) {
    const std::vector<Canvas*> canvases = Canvas::active(engine_);
    // Later canvases and widgets are drawn over earlier ones, so the search runs backwards to meet
    // the topmost first.
    for (auto canvas = canvases.rbegin(); canvas != canvases.rend(); ++canvas) {
        const std::vector<CanvasWidget> widgets = (*canvas)->layout(screen);
        for (auto widget = widgets.rbegin(); widget != widgets.rend(); ++widget) {
            if (!widget->rect.contains(at)) continue;
            Button* button = widget->object->getComponent<Button>();
            Slider* slider = widget->object->getComponent<Slider>();
            if (button && button->isActiveAndEnabled()) {
                // A button that isn't interactable ends the search, so the press can't reach a
                // control behind it.
                if (!button->interactable) return false;
                button->pressed = true;
                holds_[pointer] = {button, nullptr, widget->rect};
                return true;
            }
            if (slider && slider->isActiveAndEnabled()) {
                holds_[pointer] = {nullptr, slider, widget->rect};
                drag(*slider, widget->rect, at.x);
                return true;
            }
        }
    }
    return false;
}

void CanvasPointer::move(int pointer, const glm::vec2& at) {
    auto it = holds_.find(pointer);
    if (it == holds_.end()) return;
    if (Slider* slider = it->second.slider.get()) drag(*slider, it->second.rect, at.x);
}

void CanvasPointer::release(int pointer, const glm::vec2& at) {
    auto it = holds_.find(pointer);
    if (it == holds_.end()) return;
    const Hold hold = it->second;
    // Erased before click, so the pointer is already free while the handler runs.
    holds_.erase(it);
    Button* button = hold.button.get();
    if (!button) return;
    button->pressed = false;
    if (hold.rect.contains(at)) button->click();
}

// On a track at x 100, 200 wide, a pointer at 150 gives t = 0.25, so a range of 0 to 10 is set to
// 2.5; beyond the ends it stays at the limit.
void CanvasPointer::drag(Slider& slider, const CanvasRect& rect, float x) {
    const float t = rect.width > 0.0f ? std::clamp((x - rect.x) / rect.width, 0.0f, 1.0f) : 0.0f;
    slider.setValue(slider.minValue + (slider.maxValue - slider.minValue) * t);
}

}  // namespace engine
