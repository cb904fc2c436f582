#pragma once

#include <stdexcept>
#include <string>

#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"

namespace testsupport {

// The object at a slash path below `root`, active or not; a missing one fails the test loudly.
inline engine::GameObject& objectAt(engine::GameObject& root, const std::string& path) {
    engine::GameObject* found = root.findChild(path);
    if (!found) throw std::runtime_error("no object at " + root.name() + "/" + path);
    return *found;
}

// The object at a slash path whose first name is a root of the engine, active or not.
inline engine::GameObject& objectAt(const engine::Engine& engine, const std::string& path) {
    const std::size_t slash = path.find('/');
    for (engine::GameObject* root : engine.roots()) {
        if (root->name() != path.substr(0, slash)) continue;
        if (slash == std::string::npos) return *root;
        if (engine::GameObject* found = root->findChild(path.substr(slash + 1))) return *found;
    }
    throw std::runtime_error("no object at " + path);
}

// The component of that type on the object at the path; a missing one fails the test loudly.
template <class T>
T& componentAt(const engine::Engine& engine, const std::string& path) {
    T* found = objectAt(engine, path).getComponent<T>();
    if (!found) throw std::runtime_error("no such component at " + path);
    return *found;
}

}  // namespace testsupport
