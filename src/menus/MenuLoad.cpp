/*
 * Changes scenes behind a loading overlay and shows or hides panels for the menu screens. Both
 * panel calls first look for a PanelTransition that drives the panel and fall back to setActive.
 */
#include "menus/MenuLoad.h"

#include "platform/core/Component.h"
#include "platform/core/Engine.h"
#include "platform/packages/LoadingScreenLoader.h"
#include "platform/packages/PanelTransition.h"

namespace menus {

namespace {

constexpr float kHideSeconds = 0.2f;

// Walks the scene's transitions on each call and takes the first whose panel is this very object.
engine::PanelTransition* transitionOf(engine::Engine& engine, engine::GameObject* panel) {
    for (engine::PanelTransition* transition : engine.findObjectsOfType<engine::PanelTransition>())
        if (transition->panel.get() == panel) return transition;
    return nullptr;
}

}  // namespace

bool loadBehind(engine::Component& from, engine::GameObject* loading, const std::string& scene) {
    engine::Engine& engine = from.engine();
    // Checked before the overlay goes up, since nothing here would take it down again after a
    // refused load.
    if (engine.scenes().indexOf(scene) < 0) {
        engine.log().write("Scene \"" + scene + "\" is not in the build order; staying on this screen");
        return false;
    }
    if (loading) loading->setActive(true);
    engine::LoadingScreenLoader::LoadScene(scene);
    return true;
}

void showPanel(engine::Component& from, engine::GameObject* panel) {
    if (!panel) return;
    if (engine::PanelTransition* transition = transitionOf(from.engine(), panel))
        transition->Show();
    else
        panel->setActive(true);
}

void hidePanel(engine::Component& from, engine::GameObject* panel) {
    if (!panel) return;
    if (engine::PanelTransition* transition = transitionOf(from.engine(), panel)) {
        transition->Hide();
        return;
    }
    // The panel may be destroyed during the wait, so the delayed call holds a Ref and checks it
    // again instead of keeping the raw pointer.
    engine::Ref<engine::GameObject> hidden(panel);
    from.invoke(
        [hidden] {
            if (engine::GameObject* still = hidden.get()) still->setActive(false);
        },
        kHideSeconds, engine::Clock::Unscaled);
}

}  // namespace menus
