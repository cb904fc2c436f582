/*
 * Keeps one factory per name in a sorted map: create() runs the stored factory to build a new
 * component, and names() comes out in sorted order.
 */
#include "platform/core/ComponentRegistry.h"

#include <stdexcept>

namespace engine {

void ComponentRegistry::add(std::string name, Factory factory) {
    // The name is copied, not moved, into the map, because the error text still needs it.
    if (!factories_.emplace(name, std::move(factory)).second)
        throw std::logic_error("component registered twice: " + name);
}

std::unique_ptr<Component> ComponentRegistry::create(std::string_view name) const {
    auto it = factories_.find(name);
    return it == factories_.end() ? nullptr : it->second();
}

bool ComponentRegistry::contains(std::string_view name) const {
    return factories_.find(name) != factories_.end();
}

std::vector<std::string> ComponentRegistry::names() const {
    std::vector<std::string> out;
    for (const auto& [name, factory] : factories_) out.push_back(name);
    return out;
}

}  // namespace engine
