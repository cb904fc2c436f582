#include "platform/navigation/NavigationSystem.h"

namespace engine {

class NavigationSystem::Impl {};

NavigationSystem::NavigationSystem(Engine&) : impl_(std::make_unique<Impl>()) {}
NavigationSystem::~NavigationSystem() = default;
void NavigationSystem::update(float) {}

}  // namespace engine
