#pragma once

#include <glm/glm.hpp>
#include <memory>
#include <optional>
#include <vector>

#include "platform/core/Service.h"

namespace engine {

class Engine;
class NavMeshAgent;
class NavMeshSurface;

// The navigation mesh of the open scene and the path queries of its agents.
class NavigationSystem : public Service {
public:
    explicit NavigationSystem(Engine& engine);
    ~NavigationSystem();
    NavigationSystem(const NavigationSystem&) = delete;
    NavigationSystem& operator=(const NavigationSystem&) = delete;

    // Rebuilds the mesh from the scene's static colliders; false when nothing walkable was found.
    bool build(const NavMeshSurface& settings);
    bool hasMesh() const;
    // The closest point of the mesh, when one lies within `searchRadius`.
    std::optional<glm::vec3> nearestPoint(const glm::vec3& position, float searchRadius = 2.0f) const;
    // Corner points of the path from `from` to `to` (empty when unreachable).
    std::vector<glm::vec3> findPath(const glm::vec3& from, const glm::vec3& to) const;

    void add(NavMeshAgent& agent);
    void remove(NavMeshAgent& agent);

    // Moves every agent one frame along its path; the engine calls it after the every-frame hooks.
    void update(float seconds) override;

    class Impl;

private:
    std::unique_ptr<Impl> impl_;
};

}  // namespace engine
