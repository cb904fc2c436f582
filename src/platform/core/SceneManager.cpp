/*
 * Turns a scene name or build index into a pending request, which takePending hands over once and
 * clears. A later load replaces a request not yet taken, while a refused one throws before
 * touching it.
 */
#include "platform/core/SceneManager.h"

#include <stdexcept>

namespace engine {

int SceneManager::indexOf(const std::string& name) const {
    for (std::size_t i = 0; i < order_.size(); ++i)
        if (order_[i].name == name) return static_cast<int>(i);
    return -1;
}

void SceneManager::load(const std::string& name) {
    const int index = indexOf(name);
    if (index < 0) throw std::invalid_argument("no scene named \"" + name + "\" in the build order");
    pending_ = index;
}

void SceneManager::load(int buildIndex) {
    if (buildIndex < 0 || buildIndex >= static_cast<int>(order_.size()))
        throw std::invalid_argument("no scene with build index " + std::to_string(buildIndex));
    pending_ = buildIndex;
}

std::optional<int> SceneManager::takePending() {
    auto pending = pending_;
    pending_.reset();
    return pending;
}

// Empty for -1 and for an index outside the build order, since setActive stores its argument
// unchecked.
std::string SceneManager::activeName() const {
    return active_ >= 0 && active_ < static_cast<int>(order_.size()) ? order_[active_].name : std::string();
}

}  // namespace engine
