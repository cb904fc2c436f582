#pragma once

#include <glm/glm.hpp>
#include <memory>
#include <optional>
#include <vector>

#include "platform/core/Service.h"

namespace engine {

class Engine;
class NavMeshAgent;
struct NavMeshSettings;

// The navigation mesh of the open scene and the path queries of its agents.
class NavigationSystem : public Service {
public:
    explicit NavigationSystem(Engine& engine);
    ~NavigationSystem();
    NavigationSystem(const NavigationSystem&) = delete;
    NavigationSystem& operator=(const NavigationSystem&) = delete;

    // Where the mesh in use came from.
    enum class MeshOrigin { None, Built, Cached, Prepared };

    // Takes the mesh of the scene's static colliders from the scene's preparation when that saw the same
    // geometry, else from the cache, else builds and caches it; false when nothing walkable was found.
    bool build(const NavMeshSettings& settings);
    // For a scene with a NavMeshSurface: looks its mesh up in the cache and, on a miss, builds it on a
    // worker thread, answering false until the mesh is ready.
    bool prepareScene(const std::vector<GameObject*>& roots) override;
    bool hasMesh() const;
    MeshOrigin meshOrigin() const;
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
