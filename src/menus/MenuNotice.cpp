/*
 * Shows a line of text in a box and schedules the box to be hidden after the set number of
 * seconds.
 */
#include "menus/MenuNotice.h"

#include "platform/core/GameObject.h"
#include "platform/core/Limits.h"

void MenuNotice::reflect(engine::FieldVisitor& v) {
    field(v, "box", box);
    field(v, "label", label);
    field(v, "seconds", seconds, engine::above(0.0f).atMost(60.0f));
    v.operation("Show", &MenuNotice::Show);
}

// A second notice replaces the first and gets the whole time again.
void MenuNotice::Show(const std::string& text) {
    if (engine::Text* line = label.get()) line->text = text;
    if (engine::GameObject* shown = box.get()) shown->setActive(true);
    // Drops the earlier hide. With 3 seconds set, a notice shown 2 seconds after another would
    // otherwise vanish after 1.
    cancelInvoke();
    invoke(
        [this] {
            if (engine::GameObject* shown = box.get()) shown->setActive(false);
        },
        seconds, engine::Clock::Unscaled);
}

bool MenuNotice::showing() const {
    const engine::GameObject* shown = box.get();
    return shown && shown->activeInHierarchy();
}
