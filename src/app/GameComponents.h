#pragma once

namespace engine {
class ComponentRegistry;
}

// Every component type a scene file may name.
void registerGameComponents(engine::ComponentRegistry& registry);
