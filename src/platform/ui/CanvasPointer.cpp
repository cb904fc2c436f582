/*
 * Finds the control under a press and keeps a Hold per pointer id until that pointer is released.
 * The press decides everything: move and release look up the Hold and never search the canvases
 * again, so a pointer without one is ignored. Presses also settle which InputField is being
 * edited.
 */
#include "platform/ui/CanvasPointer.h"

#include <algorithm>

#include "platform/core/Engine.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/InputField.h"
#include "platform/ui/PointerEvents.h"
#include "platform/ui/ScrollView.h"
#include "platform/ui/Slider.h"

namespace engine {

namespace {
// Null for a component that is missing, disabled or on an inactive object, so such a control
// cannot take a press.
template <class T>
T* live(const GameObject& object) {
    T* component = object.getComponent<T>();
    return component && component->isActiveAndEnabled() ? component : nullptr;
}
}  // namespace

bool CanvasPointer::press(int pointer, const glm::vec2& at, const glm::vec2& screen) {
    const std::vector<Canvas*> canvases = Canvas::active(engine_);
    // Both lists run bottom to top, canvases by sortingOrder and widgets parents first, so walking
    // them backwards meets the topmost first.
    for (auto canvas = canvases.rbegin(); canvas != canvases.rend(); ++canvas) {
        const std::vector<CanvasWidget> widgets = (*canvas)->layout(screen);
        for (auto widget = widgets.rbegin(); widget != widgets.rend(); ++widget) {
            if (!widget->rect.contains(at)) continue;
            const GameObject& object = *widget->object;
            Button* button = live<Button>(object);
            Slider* slider = live<Slider>(object);
            InputField* field = live<InputField>(object);
            PointerEvents* events = live<PointerEvents>(object);
            ScrollView* scroll = live<ScrollView>(object);
            if (!button && !slider && !field && !events && !scroll) continue;
            // Skipping keeps the search going, so a widget beneath can still take the press.
            if (!CanvasGroup::blocksRaycastsAt(object)) continue;
            // A refusal ends the search instead: the controls beneath stay unreached and the
            // caller is told that no control took the press.
            if (!CanvasGroup::interactableAt(object) || (button && !button->interactable)) {
                endEditingExcept(nullptr);
                return false;
            }
            endEditingExcept(field);
            if (field) field->focus();
            if (button) button->pressed = true;
            if (slider) drag(*slider, widget->rect, at.x);
            if (events) events->pointerDown(pointer);
            // The rectangle is kept as it was at the press, so later moves and the release are
            // measured against it even if the layout changes.
            holds_[pointer] = {button, slider, scroll, events, widget->rect, at};
            return true;
        }
    }
    endEditingExcept(nullptr);
    return false;
}

void CanvasPointer::move(int pointer, const glm::vec2& at) {
    auto it = holds_.find(pointer);
    if (it == holds_.end()) return;
    Hold& hold = it->second;
    if (Slider* slider = hold.slider.get()) drag(*slider, hold.rect, at.x);
    if (ScrollView* scroll = hold.scroll.get()) scroll->drag(at - hold.last);
    hold.last = at;
}

void CanvasPointer::release(int pointer, const glm::vec2& at) {
    auto it = holds_.find(pointer);
    if (it == holds_.end()) return;
    // Copied and erased before any handler runs, so a handler that leads back here finds this
    // pointer already free.
    const Hold hold = it->second;
    holds_.erase(it);
    const bool over = hold.rect.contains(at);
    if (PointerEvents* events = hold.events.get()) events->pointerUp(pointer, over);
    Button* button = hold.button.get();
    if (!button) return;
    button->pressed = false;
    if (over) button->click();
}

void CanvasPointer::drag(Slider& slider, const CanvasRect& rect, float x) {
    // With x 100 and width 200, a pointer at 150 gives 0.25, which is 2.5 on a 0 to 10 slider. A
    // rectangle without width gives minValue rather than a division by zero.
    const float t = rect.width > 0.0f ? std::clamp((x - rect.x) / rect.width, 0.0f, 1.0f) : 0.0f;
    slider.setValue(slider.minValue + (slider.maxValue - slider.minValue) * t);
}

void CanvasPointer::endEditingExcept(const InputField* kept) const {
    for (InputField* field : engine_.findObjectsOfType<InputField>())
        if (field != kept) field->endEdit();
}

}  // namespace engine
