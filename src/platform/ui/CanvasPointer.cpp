/*
 * Routes presses by pointer id to the controls on the canvases. A press is hit-tested against the
 * laid-out widgets, climbs from the widget found to its control, and leaves a record in holds_
 * under the pointer's id. Moves and the release work from that record without a new hit test, so a
 * held control keeps its pointer when it slides off. A move or release whose press left no record
 * does nothing.
 */
#include "platform/ui/CanvasPointer.h"

#include <algorithm>

#include "platform/core/Engine.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Gui.h"
#include "platform/ui/Image.h"
#include "platform/ui/InputField.h"
#include "platform/ui/Modal.h"
#include "platform/ui/ModalStack.h"
#include "platform/ui/PointerEvents.h"
#include "platform/ui/RawImage.h"
#include "platform/ui/ScrollView.h"
#include "platform/ui/Slider.h"
#include "platform/ui/Text.h"

namespace engine {

namespace {
// A disabled component counts as absent, so its object neither stops presses as a control nor
// receives them.
template <class T>
T* live(const GameObject& object) {
    T* component = object.getComponent<T>();
    return component && component->isActiveAndEnabled() ? component : nullptr;
}
}  // namespace

bool CanvasPointer::hasControl(const GameObject& object) {
    return live<Button>(object) || live<Slider>(object) || live<InputField>(object) ||
           live<PointerEvents>(object) || live<ScrollView>(object);
}

// The group test comes first, so a group that lets presses through does so even for the controls
// in it.
bool CanvasPointer::takesPresses(const GameObject& object) {
    if (!CanvasGroup::blocksRaycastsAt(object)) return false;
    if (hasControl(object)) return true;
    const Image* image = live<Image>(object);
    const RawImage* raw = live<RawImage>(object);
    const Text* text = live<Text>(object);
    return (image && image->raycastTarget) || (raw && raw->raycastTarget) || (text && text->raycastTarget);
}

// A label or icon inside a button presses the button.
GameObject* CanvasPointer::controlOf(GameObject& widget, const GameObject* stopAt, const GameObject* modal) {
    // Each object is tested before the stop check, so the canvas object or the modal can itself be
    // the control, but nothing above them can.
    for (GameObject* at = &widget; at; at = at->parent()) {
        if (hasControl(*at)) return at;
        if (at == stopAt || at == modal) break;
    }
    return nullptr;
}

// Only a Button has a switch of its own here; other controls are refused through their groups
// alone.
bool CanvasPointer::accepts(const GameObject& control) {
    const Button* button = live<Button>(control);
    return CanvasGroup::interactableAt(control) && !(button && !button->interactable);
}

CanvasHit CanvasPointer::hitAt(const glm::vec2& at, const glm::vec2& screen) const {
    const ModalStack& modals = engine_.service<engine::ModalStack>();
    const Modal* modal = modals.top();
    const GameObject* modalObject = modal ? &modal->gameObject() : nullptr;
    // A full-screen replay hides the canvases, and what is not drawn stops nothing.
    const std::vector<Canvas*> canvases =
        engine_.service<engine::Gui>().overlayHidden() ? std::vector<Canvas*>{} : Canvas::active(engine_);
    // Both loops run backwards because what comes later in the lists lies on top.
    for (auto canvas = canvases.rbegin(); canvas != canvases.rend(); ++canvas) {
        const std::vector<CanvasWidget> widgets = (*canvas)->layout(screen);
        for (auto widget = widgets.rbegin(); widget != widgets.rend(); ++widget) {
            GameObject& object = *widget->object;
            if (!widget->rect.contains(at) || !modals.admits(object) || !takesPresses(object)) continue;
            CanvasHit hit{&object, controlOf(object, &(*canvas)->gameObject(), modalObject), {}};
            // The widget hit may be a label inside the control, so the control's own rectangle is
            // looked up for slider positions and the release test.
            for (const CanvasWidget& placed : widgets)
                if (placed.object == hit.control) hit.rect = placed.rect;
            return hit;
        }
    }
    // An open modal takes every press, even one beside it.
    return {modal ? &modal->gameObject() : nullptr, nullptr, {}};
}

PressResult CanvasPointer::press(int pointer, const glm::vec2& at, const glm::vec2& screen) {
    const CanvasHit hit = hitAt(at, screen);
    // A refused control still stops the press; only a hit without a widget is left to the world.
    if (!hit.control || !accepts(*hit.control)) {
        endEditingExcept(nullptr);
        return hit.widget ? PressResult::Stopped : PressResult::World;
    }
    const GameObject& object = *hit.control;
    Button* button = live<Button>(object);
    Slider* slider = live<Slider>(object);
    InputField* field = live<InputField>(object);
    PointerEvents* events = live<PointerEvents>(object);
    ScrollView* scroll = live<ScrollView>(object);
    // The pressed field is spared, so pressing it again does not end its own editing.
    endEditingExcept(field);
    if (field) field->focus();
    if (button) button->pressed = true;
    if (slider) drag(*slider, hit.rect, at.x);
    if (events) events->pointerDown(pointer, at);
    // References are stored, and each is checked for null again when used, since a control may go
    // away during the hold.
    holds_[pointer] = {button, slider, scroll, events, hit.rect, at};
    return PressResult::Control;
}

void CanvasPointer::move(int pointer, const glm::vec2& at) {
    auto it = holds_.find(pointer);
    if (it == holds_.end()) return;
    Hold& hold = it->second;
    if (Slider* slider = hold.slider.get()) drag(*slider, hold.rect, at.x);
    if (ScrollView* scroll = hold.scroll.get()) scroll->drag(at - hold.last);
    if (PointerEvents* events = hold.events.get(); events && at != hold.last)
        events->pointerDrag(pointer, at);
    hold.last = at;
}

void CanvasPointer::release(int pointer, const glm::vec2& at) {
    auto it = holds_.find(pointer);
    if (it == holds_.end()) return;
    // The hold is copied and erased before any handler runs, so a handler that presses or releases
    // again finds the map settled.
    const Hold hold = it->second;
    holds_.erase(it);
    const bool over = hold.rect.contains(at);
    if (PointerEvents* events = hold.events.get()) events->pointerUp(pointer, at, over);
    Button* button = hold.button.get();
    if (!button) return;
    // The pressed look ends even when the release is elsewhere and no click follows.
    button->pressed = false;
    if (over) button->click();
}

void CanvasPointer::drag(Slider& slider, const CanvasRect& rect, float x) {
    // With x 100 and width 200, a pointer at 150 gives 0.25, which on a range of 0 to 10 sets 2.5.
    // Beyond the ends it clamps, and a rectangle without width gives the minimum.
    const float t = rect.width > 0.0f ? std::clamp((x - rect.x) / rect.width, 0.0f, 1.0f) : 0.0f;
    slider.setValue(slider.minValue + (slider.maxValue - slider.minValue) * t);
}

void CanvasPointer::endEditingExcept(const InputField* kept) const {
    for (InputField* field : engine_.findObjectsOfType<InputField>())
        if (field != kept) field->endEdit();
}

}  // namespace engine
