/*
 * Checks that buttons and key shortcuts can switch a panel purely through bindings that name an
 * object, a component and a method, as scene data does.
 */
#include <gtest/gtest.h>

#include "platform/core/Engine.h"
#include "platform/input/TouchInput.h"
#include "platform/ui/Button.h"
#include "platform/ui/KeyShortcut.h"
#include "platform/ui/ObjectSwitch.h"

namespace engine {
namespace {

TEST(SceneControls, ButtonsAndKeysSwitchPanelsThroughTheirBindings) {
    Engine engine;
    GameObject& panel = engine.createObject("Panel");
    panel.setActive(false);
    GameObject& switcher = engine.createObject("PanelSwitch");
    switcher.addComponent<ObjectSwitch>()->target = &panel;
    auto* button = engine.createObject("Pause").addComponent<Button>();
    button->onClick.bindings().push_back({&switcher, "ObjectSwitch", "Toggle", {}});
    // No key is assigned, so the test relies on Escape being the shortcut's default.
    auto* escape = engine.createObject("Keys").addComponent<KeyShortcut>();
    escape->onPress.bindings().push_back({&switcher, "ObjectSwitch", "Hide", {}});

    // A click runs its bindings at once, without a step. Three toggles leave the panel shown,
    // ready for Escape to hide.
    button->click();
    EXPECT_TRUE(panel.activeSelf());
    button->click();
    EXPECT_FALSE(panel.activeSelf());
    button->click();

    // Keys arrive in the poll phase, as a backend delivers them.
    engine.hooks().pollInput = [&engine] { engine.service<engine::TouchInput>().setKey("Escape", true); };
    engine.step(1.0f / 60.0f);
    EXPECT_FALSE(panel.activeSelf()) << "Escape hides the panel";
    // The hook reports Escape as down again, but that is no new press, so Hide does not run.
    button->click();
    engine.step(1.0f / 60.0f);
    EXPECT_TRUE(panel.activeSelf()) << "a held key fires only on the frame it went down";
}

}  // namespace
}  // namespace engine
