#pragma once

namespace engine {
class ComponentRegistry;
}

// Every component type of this folder a scene file may name.
void registerMissionComponents(engine::ComponentRegistry& registry);
