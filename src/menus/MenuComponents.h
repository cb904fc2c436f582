/*
 * Declares the menu's registration call, with the registry type only forward-declared.
 */
#pragma once

namespace engine {
class ComponentRegistry;
}

void registerMenuComponents(engine::ComponentRegistry& registry);
