#pragma once

#include <string>

namespace engine {
class Component;
class GameObject;
}  // namespace engine

// Scene changes and panels of the menu screens.
namespace menus {

// Shows the screen's loading overlay and loads the scene; a name the build order lacks is logged and
// leaves the screen as it is, overlay hidden, so it stays usable. False when refused.
bool loadBehind(engine::Component& from, engine::GameObject* loading, const std::string& scene);

// Through the panel's PanelTransition when the scene has one for it, else switched at once (hidden
// after the transition's 0.2 s of unscaled time).
void showPanel(engine::Component& from, engine::GameObject* panel);
void hidePanel(engine::Component& from, engine::GameObject* panel);

}  // namespace menus
